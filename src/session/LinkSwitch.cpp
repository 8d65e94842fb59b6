#include "session/LinkSwitch.h"

#include <initializer_list>

#include "command/CommandFraming.h"
#include "decode/NumberText.h"
#include "session/ErrorDisplay.h"

namespace quelmar::session {

using ui::Control;

namespace {

// The commands a user may give only while the link is on. StopLog is not among them: On leaves
// it to the log state, Off disables it with the rest.
constexpr std::initializer_list<Control> kLinkCommands = {
    Control::hot,       Control::warm,       Control::cold,       Control::StartLog,
    Control::btNAQuery, Control::btDefault,  Control::btConfirm,  Control::btDGQuery,
    Control::btDGPSSet, Control::btVerQuery, Control::btFixQuery, Control::btFixSet,
    Control::Button2,   Control::Button3,    Control::Button4};

constexpr const char* kQueries[] = {"$PMTK414*33\r\n", "$PMTK605*31\r\n", "$PMTK400*36\r\n",
                                    "$PMTK401*37\r\n"};

}  // namespace

LinkSwitch::LinkSwitch(ui::Ui& ui, link::LinkSession& link) : ui_(ui), link_(link) {
  link_.SetLinkLost([this](const Error& error) { LinkLost(error); });
}

LinkSwitch::~LinkSwitch() {
  link_.SetLinkLost({});
}

bool LinkSwitch::LinkIsOn() const {
  return ui_.Text(Control::Button1) != "On";
}

void LinkSwitch::Button1Click() {
  if (LinkIsOn()) {
    SwitchOff();
  } else {
    SwitchOn();
  }
}

void LinkSwitch::SwitchOn() {
  QueryStep_ = 0;
  ui_.SetText(Control::Edit1, "0");
  link_.OpenPort();  // an error ends the click here, with the link still off
  ui_.SetTimerEnabled(Control::Timer3, true);
  ui_.SetText(Control::Button1, "Off");
  ui_.SetEnabled(Control::ComboBox1, false);
  ui_.SetEnabled(Control::ComboBox2, false);
  for (Control c : kLinkCommands) ui_.SetEnabled(c, true);
}

void LinkSwitch::SwitchOff() {
  ui_.SetTimerEnabled(Control::Timer2, false);
  ui_.SetTimerEnabled(Control::Timer3, false);
  QueryStep_ = 0;
  link_.ClosePort();
  ui_.SetText(Control::Button1, "On");
  ui_.SetEnabled(Control::ComboBox1, true);
  ui_.SetEnabled(Control::ComboBox2, true);
  for (Control c : kLinkCommands) ui_.SetEnabled(c, false);
  ui_.SetEnabled(Control::StopLog, false);
}

void LinkSwitch::LinkLost(const Error& error) {
  if (LinkIsOn()) SwitchOff();
  QueueError(ui_, error);
}

void LinkSwitch::Timer2Timer() {
  if (QueryStep_ >= 1 && QueryStep_ <= 4) {
    command::SendSentence(link_, kQueries[QueryStep_ - 1]);
  } else if (QueryStep_ == 5) {
    ui_.SetTimerEnabled(Control::Timer2, false);
    QueryStep_ = 0;
  }
  ++QueryStep_;
}

void LinkSwitch::Timer3Timer() {
  if (ui_.Text(Control::EdMode) == "3D") return;
  // A count the user has typed over with something that is no number starts again from 0.
  const auto count = decode::WholeNumber(ui_.Text(Control::Edit1));
  ui_.SetText(Control::Edit1, count ? std::to_string(static_cast<std::int64_t>(*count) + 1) : "0");
}

}  // namespace quelmar::session
