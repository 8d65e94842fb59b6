#include "session/LinkSwitch.h"

#include <string>

#include "command/CommandFraming.h"
#include "protocol/StoredSentences.h"
#include "session/ErrorDisplay.h"
#include "text/NumberText.h"
#include "ui/Readings.h"

namespace quelmar::session {

using ui::Control;

LinkSwitch::LinkSwitch(ui::Ui& ui, link::LinkSession& link, view::LinkView& linkView,
                       view::StatusView& status)
    : ui_(ui), link_(link), linkView_(linkView), status_(status) {
  link_.SetLinkLost([this](const Failure& failure) { LinkLost(failure); });
}

LinkSwitch::~LinkSwitch() {
  link_.SetLinkLost({});
}

Result<> LinkSwitch::ToggleLink() {
  if (!ui::LinkIsOn(ui_)) return SwitchOn();
  SwitchOff();
  return {};
}

Result<> LinkSwitch::SwitchOn() {
  queryStep_ = 0;
  status_.ShowFixTime("0");
  if (auto opened = link_.OpenPort(); !opened) return opened;
  ui_.SetTimerEnabled(Control::FixTimeTimer, true);
  linkView_.ShowLinkOn();
  return {};
}

void LinkSwitch::SwitchOff() {
  ui_.SetTimerEnabled(Control::QueryTimer, false);
  ui_.SetTimerEnabled(Control::FixTimeTimer, false);
  queryStep_ = 0;
  link_.ClosePort();
  linkView_.ShowLinkOff();
}

void LinkSwitch::LinkLost(const Failure& failure) {
  if (ui::LinkIsOn(ui_)) SwitchOff();
  QueueFailure(ui_, failure);
}

void LinkSwitch::RestartQueries() {
  queryStep_ = 0;
  ui_.SetTimerEnabled(Control::QueryTimer, true);
}

void LinkSwitch::SendNextQuery() {
  const auto& queries = protocol::kStartQueries;
  if (queryStep_ >= 1 && queryStep_ <= static_cast<int>(queries.size())) {
    command::SendStored(link_, queries[static_cast<std::size_t>(queryStep_ - 1)]);
  } else if (queryStep_ == static_cast<int>(queries.size()) + 1) {
    ui_.SetTimerEnabled(Control::QueryTimer, false);
    queryStep_ = 0;
  }
  ++queryStep_;
}

void LinkSwitch::CountFixTime() {
  if (ui_.Text(Control::FixModeBox) == "3D") return;
  // A count the user has typed over with something that is no number starts again from 0.
  const auto count = text::WholeNumber(ui_.Text(Control::FixTimeBox));
  status_.ShowFixTime(count ? std::to_string(static_cast<std::int64_t>(*count) + 1) : "0");
}

}  // namespace quelmar::session
