#include "session/LinkSwitch.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "command/CommandFraming.h"
#include "decode/Checksum.h"
#include "protocol/StoredSentences.h"
#include "session/ErrorDisplay.h"
#include "text/NumberText.h"
#include "ui/Readings.h"

namespace quelmar::session {

using ui::Control;

LinkSwitch::LinkSwitch(ui::Ui& ui, link::LinkSession& link, view::LinkView& linkView,
                       view::StatusView& status)
    : ui_(ui), link_(link), linkView_(linkView), status_(status) {}

Result<> LinkSwitch::ToggleLink() {
  if (searching_) {
    // A press during the search cancels it: the link stays off, and nothing is said.
    searching_ = false;
    link_.StopBaudSearch();
    linkView_.ShowSearchFailed();
    return {};
  }
  if (!ui::LinkIsOn(ui_)) return SwitchOn();
  SwitchOff();
  return {};
}

Result<> LinkSwitch::SwitchOn() {
  queryStep_ = 0;
  status_.ShowFixTime("0");
  if (ui::AutoBaudChosen(ui_)) return SearchBaudThenSwitchOn();
  if (auto opened = link_.OpenPort(ui_.Text(Control::PortBox), ui::SelectedBaud(ui_)); !opened)
    return opened;
  LinkCameUp();
  return {};
}

Result<> LinkSwitch::SearchBaudThenSwitchOn() {
  // Locked before the search starts, so its end always finds the view in this state.
  linkView_.ShowSearchingBaud();
  searching_ = true;
  auto searching = link_.SearchBaud(
      ui_.Text(Control::PortBox), decode::LooksLikeNmea,
      [this](Result<std::int64_t> found) {
        searching_ = false;
        if (!found) {
          linkView_.ShowSearchFailed();
          return QueueFailure(ui_, found.error(), true);
        }
        linkView_.ShowFoundBaud(*found);
        LinkCameUp();
      },
      [this](std::int64_t baud) { linkView_.ShowSearchingAt(baud); });
  if (!searching) {
    searching_ = false;
    linkView_.ShowSearchFailed();
  }
  return searching;
}

void LinkSwitch::LinkCameUp() {
  ui_.SetTimerEnabled(Control::QueryTimer, true);
  rateWatch_.Start();
  ui_.SetTimerEnabled(Control::FixTimeTimer, true);
  linkView_.ShowLinkOn();
}

void LinkSwitch::SwitchOff() {
  ui_.SetTimerEnabled(Control::QueryTimer, false);
  ui_.SetTimerEnabled(Control::FixTimeTimer, false);
  queryStep_ = 0;
  link_.ClosePort();
  linkView_.ShowLinkOff();
  // Replies still waiting to open say nothing the user wants once the link is off.
  ui_.DropLinkMessages();
}

void LinkSwitch::LinkLost(const Failure& failure) {
  if (ui::LinkIsOn(ui_)) SwitchOff();
  QueueFailure(ui_, failure, true);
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

void LinkSwitch::WatchLineRate() {
  // Queued: the link stays on, and sentences go on arriving while the box is open.
  if (const auto rate = rateWatch_.SecondPassed(link_.BytesReceived(), ui::SelectedBaud(ui_));
      !rate)
    QueueFailure(ui_, rate.error(), true);
}

}  // namespace quelmar::session
