#include "session/Program.h"

#include "command/BandwidthEstimate.h"
#include "ui/Readings.h"

namespace quelmar::session {

namespace {
constexpr int kPortEntries = 99;

float ZoneHours(const decode::HostSettings& host) {
  return static_cast<float>(host.standardOffset.count()) / 3600.0f;
}
}  // namespace

Program::Program(ui::Ui& ui, Platform platform)
    : ui_(ui),
      platform_(platform),
      dispatcher_(state_, platform.host),
      statusView_(ui),
      linkView_(ui),
      epoView_(ui, platform.clock, ZoneHours(platform.host)),
      replyView_(ui, epoView_),
      sentenceView_(ui, statusView_, replyView_, linkView_),
      frame_(ui),
      link_(
          ui, [this](std::string_view sentence) { DispatchSentence(sentence); },
          link::PortCatalogue(platform.ports)),
      linkSwitch_(ui, link_, linkView_, statusView_),
      commands_(ui, link_),
      logButtons_(ui, log_),
      epoStatus_(ui, link_, epoView_),
      epoUpdate_(ui, epoView_, link_, platform.update) {
  epoUpdate_.SetErrorDisplay([this](const Failure& failure) { QueueFailure(ui_, failure); });
}

void Program::FormCreate() {
  statusView_.ClearEcho();
  Report(ui_, frame_.LoadFaces());
}

void Program::FormClose() {
  linkSwitch_.StopBaudSearch();
  if (ui::LinkIsOn(ui_)) Report(ui_, linkSwitch_.ToggleLink());
}

void Program::FormDestroy() {
  frame_.ReleaseFaces();
}

void Program::DispatchSentence(std::string_view sentence) {
  if (const auto changes = dispatcher_.Dispatch(sentence)) {
    linkSwitch_.SentenceArrived();
    const bool logging = log_.LogActive();
    if (logging) log_.Write(sentence);
    sentenceView_.Show(sentence, *changes, state_, logging);
  }
}

// The estimate reads the combo boxes alone, so it is worked out again only when one has changed.
void Program::Timer1Timer() {
  const std::uint64_t changes = ui_.ComboBoxChanges();
  if (estimatedAt_ == changes) return;
  estimatedAt_ = changes;
  if (const auto load = command::EstimateLinkLoad(ui_)) linkView_.ShowLinkLoad(*load);
}

void Program::Timer3Timer() {
  linkSwitch_.CountFixTime();
  linkSwitch_.WatchLineRate();
}

void Program::ComboBox1DropDown() {
  linkView_.ShowPortEntries(link_.Catalogue().Describe(kPortEntries));
}

void Program::Restarted(void (command::ConfigCommands::*restart)()) {
  (commands_.*restart)();
  statusView_.ResetStatusView();
  linkSwitch_.RestartQueries();
}

}  // namespace quelmar::session
