#include "session/LinkSwitch.h"

#include <initializer_list>

#include "command/CommandFraming.h"
#include "text/NumberText.h"

namespace quelmar::session {

using ui::Control;

namespace {

// The commands a user may give only while the link is on. The log's Stop button is not among them:
// On leaves it to the log state, Off disables it with the rest.
constexpr std::initializer_list<Control> kLinkCommands = {
    Control::HotRestartButton,    Control::WarmRestartButton,  Control::ColdRestartButton,
    Control::StartLogButton,      Control::QueryOutputButton,  Control::DefaultOutputButton,
    Control::ConfirmOutputButton, Control::QueryDgpsButton,    Control::SetDgpsButton,
    Control::QueryFirmwareButton, Control::QueryFixRateButton, Control::SetFixRateButton,
    Control::QueryEpoButton,      Control::UpdateEpoButton,    Control::EraseEpoButton};

constexpr const char* kQueries[] = {"$PMTK414*33\r\n", "$PMTK605*31\r\n", "$PMTK400*36\r\n",
                                    "$PMTK401*37\r\n"};

}  // namespace

LinkSwitch::LinkSwitch(ui::Ui& ui, link::LinkSession& link) : ui_(ui), link_(link) {}

bool LinkSwitch::LinkIsOn() const {
  return ui_.Text(Control::LinkButton) != "On";
}

void LinkSwitch::ToggleLink() {
  if (LinkIsOn()) {
    SwitchOff();
  } else {
    SwitchOn();
  }
}

void LinkSwitch::SwitchOn() {
  queryStep_ = 0;
  ui_.SetText(Control::FixTimeBox, "0");
  link_.OpenPort();  // an error ends the click here, with the link still off
  ui_.SetTimerEnabled(Control::FixTimeTimer, true);
  ui_.SetText(Control::LinkButton, "Off");
  ui_.SetEnabled(Control::PortBox, false);
  ui_.SetEnabled(Control::BaudBox, false);
  for (Control c : kLinkCommands) ui_.SetEnabled(c, true);
}

void LinkSwitch::SwitchOff() {
  ui_.SetTimerEnabled(Control::QueryTimer, false);
  ui_.SetTimerEnabled(Control::FixTimeTimer, false);
  queryStep_ = 0;
  link_.ClosePort();
  ui_.SetText(Control::LinkButton, "On");
  ui_.SetEnabled(Control::PortBox, true);
  ui_.SetEnabled(Control::BaudBox, true);
  for (Control c : kLinkCommands) ui_.SetEnabled(c, false);
  ui_.SetEnabled(Control::StopLogButton, false);
}

void LinkSwitch::SendNextQuery() {
  if (queryStep_ >= 1 && queryStep_ <= 4) {
    command::SendSentence(link_, kQueries[queryStep_ - 1]);
  } else if (queryStep_ == 5) {
    ui_.SetTimerEnabled(Control::QueryTimer, false);
    queryStep_ = 0;
  }
  ++queryStep_;
}

void LinkSwitch::CountFixTime() {
  if (ui_.Text(Control::FixModeBox) == "3D") return;
  // A count the user has typed over with something that is no number starts again from 0.
  const auto count = text::WholeNumber(ui_.Text(Control::FixTimeBox));
  ui_.SetText(Control::FixTimeBox,
              count ? std::to_string(static_cast<std::int64_t>(*count) + 1) : "0");
}

}  // namespace quelmar::session
