/*
 * Runs a time-to-fix series beside the recorder that gathers what the receiver reports. Sentences,
 * ticks and stops become events for the series, and Act carries out the action it answers with.
 */
#include "session/SurveySession.h"

#include <chrono>

namespace quelmar::session {

using Series = survey::TtffSeries;

SurveySession::Clock SecondsOf(std::function<std::chrono::steady_clock::time_point()> monotonic) {
  return [monotonic = std::move(monotonic)] {
    return std::chrono::duration<double>(monotonic().time_since_epoch()).count();
  };
}

SurveySession::SurveySession(SendRestart sendRestart, Clock clock)
    : sendRestart_(std::move(sendRestart)), clock_(std::move(clock)) {}

// One clock reading serves the whole sentence. A receiver start is passed on before the epoch, so
// an epoch in the same sentence is counted after it.
void SurveySession::Record(const decode::FieldTable& fields, const decode::Changes& changes,
                           const decode::ReceiverState& state) {
  const double now = clock_();
  const survey::Observed observed = recorder_.Heard(fields, changes, state, now);
  if (series_ && observed.receiverStarted) Act(series_->On(Series::Event::ReceiverStarted, now));
  if (!observed.epoch) return;
  if (series_) Act(series_->On(Series::Event::Epoch, now, observed.epoch->mode));
  Notify();
}

void SurveySession::EpoReported(std::string text) {
  epoText_ = std::move(text);
  Notify();
}

// A series still searching survives, though the recorder is emptied under it.
void SurveySession::Clear() {
  recorder_.Clear();
  if (!Measuring()) series_.reset();
  Notify();
}

// Stop comes first so that a running series is told it has ended before emplace replaces it.
void SurveySession::Measure(const Series::Settings& settings) {
  Stop();
  series_.emplace(settings);
  Act(series_->Begin(clock_()));
  Notify();
}

void SurveySession::Stop() {
  if (!Measuring()) return;
  Act(series_->On(Series::Event::Stop, clock_()));
  Notify();
}

void SurveySession::Tick() {
  if (Measuring()) Act(series_->On(Series::Event::Tick, clock_()));
}

bool SurveySession::Measuring() const {
  return series_ && series_->State() == Series::Phase::Searching;
}

// Needs a series in place, since a restart takes its kind from there.
void SurveySession::Act(Series::Action action) {
  if (action == Series::Action::None) return;
  if (action == Series::Action::SendRestart) sendRestart_(series_->Chosen().kind);
  Notify();
}

}  // namespace quelmar::session
