#include "session/Program.h"

#include "command/BandwidthEstimate.h"
#include "ui/Readings.h"
#include "view/Prompts.h"

namespace quelmar::session {

namespace {
constexpr int kPortEntries = 99;

float ZoneHours(const decode::HostSettings& host) {
  return static_cast<float>(host.standardOffset.count()) / 3600.0f;
}
}  // namespace

link::Synchronized OnUserInterface(ui::Ui& ui) {
  return [&ui](const std::function<void()>& call, std::stop_token stop) {
    return ui.Synchronize(call, std::move(stop));
  };
}

Program::Program(ui::Ui& ui, Platform platform)
    : ui_(ui),
      platform_(platform),
      dispatcher_(state_, platform.host),
      statusView_(ui),
      linkView_(ui),
      epoView_(ui, platform.clock, ZoneHours(platform.host),
               [this](const Failure& failure) { QueueFailure(ui_, failure); }),
      replyView_(ui, epoView_),
      sentenceView_(ui, statusView_, replyView_, linkView_),
      frame_(ui),
      survey_([this](survey::RestartKind kind) { RestartForSurvey(kind); },
              SecondsOf(platform.host.monotonic)),
      link_(OnUserInterface(ui), *this, link::PortCatalogue(platform.ports)),
      linkSwitch_(ui, link_, linkView_, statusView_),
      commands_(ui, link_, epoView_),
      logButtons_(ui, log_),
      epoUpdate_(OnUserInterface(ui), epoView_, link_, platform.update) {}

void Program::WindowCreated() {
  statusView_.ClearEcho();
  Report(ui_, frame_.LoadFaces());
}

void Program::WindowClosing() {
  linkSwitch_.StopBaudSearch();
  survey_.Stop();
  if (ui::LinkIsOn(ui_)) Report(ui_, linkSwitch_.ToggleLink());
}

void Program::WindowDestroyed() {
  frame_.ReleaseFaces();
}

void Program::DispatchSentence(std::string_view sentence) {
  if (const auto changes = dispatcher_.Dispatch(sentence)) {
    linkSwitch_.SentenceArrived();
    const bool logging = log_.LogActive();
    if (logging) log_.Write(sentence);
    sentenceView_.Show(sentence, *changes, state_, logging);
    survey_.Heard(dispatcher_.Fields(), *changes, state_);
    const auto* epo = changes->reply ? std::get_if<decode::EpoStatus>(&*changes->reply) : nullptr;
    if (epo)
      survey_.EpoReported(agps::EpoStatusText(*epo, platform_.clock(), ZoneHours(platform_.host)));
  }
}

void Program::LinkButtonClick() {
  Report(ui_, linkSwitch_.ToggleLink());
  if (!ui::LinkIsOn(ui_)) survey_.Stop();
}

void Program::MeasureTtff(const survey::TtffSeries::Settings& settings) {
  if (!ui::LinkIsOn(ui_)) return;
  commands_.Send(protocol::Stored::QueryEpoStatus);
  survey_.Measure(settings);
}

void Program::RestartForSurvey(survey::RestartKind kind) {
  switch (kind) {
    case survey::RestartKind::Hot:
      return Restarted(protocol::Stored::HotRestart);
    case survey::RestartKind::Warm:
      return Restarted(protocol::Stored::WarmRestart);
    case survey::RestartKind::Cold:
      return Restarted(protocol::Stored::ColdRestart);
  }
}

// The estimate reads the combo boxes alone, so it is worked out again only when one has changed,
// and until then the timer sleeps.
void Program::LoadTimerTick() {
  const std::uint64_t changes = ui_.ComboBoxChanges();
  if (estimatedAt_ == changes) return ui_.SleepUntilComboBoxChange(ui::Control::LoadTimer);
  estimatedAt_ = changes;
  if (const auto load = command::EstimateLinkLoad(ui_.SelectedIndex(ui::Control::FixRateBox),
                                                  ui::RateEntries(ui_), ui::EstimateBaud(ui_)))
    linkView_.ShowLinkLoad(*load);
}

void Program::LoadPercentContextAction() {
  const auto baud = linkView_.OfferedRate();
  if (!baud || !ui::LinkIsOn(ui_)) return;
  commands_.Send(command::SetLineRate(*baud));
  if (const auto switched = link_.SwitchRate(*baud); !switched)
    return linkSwitch_.LinkLost(switched.error());
  linkView_.ShowFoundBaud(*baud);
}

void Program::FixTimeTimerTick() {
  survey_.Tick();
  linkSwitch_.CountFixTime();
  linkSwitch_.WatchLineRate();
}

void Program::PortBoxDropDown() {
  linkView_.ShowPortEntries(link_.Catalogue().Describe(kPortEntries));
}

void Program::UpdateEpoClick() {
  if (!ui::LinkIsOn(ui_)) return view::ShowNotConnected(ui_);
  Report(ui_, epoUpdate_.StartUpdate());
}

void Program::Restarted(protocol::Stored restart) {
  commands_.Send(restart);
  statusView_.ResetStatusView();
  linkSwitch_.RestartQueries();
}

}  // namespace quelmar::session
