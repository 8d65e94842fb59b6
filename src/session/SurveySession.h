#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "decode/Dispatcher.h"
#include "decode/ReceiverState.h"
#include "survey/Recorder.h"
#include "survey/TtffSeries.h"

namespace quelmar::session {

// The window's survey: what the receiver has reported since the survey was last cleared, and the
// time-to-first-fix series being measured. It keeps what it gathered when the link goes off.
class SurveySession {
 public:
  // Seconds on a steady clock; tests give their own.
  using Clock = std::function<double()>;
  using SendRestart = std::function<void(survey::RestartKind)>;
  // Told after each completed epoch and each change of the series, on the user-interface thread.
  using Changed = std::function<void()>;

  SurveySession(SendRestart sendRestart, Clock clock);

  void SetListener(Changed changed) { changed_ = std::move(changed); }

  // `fields`: the sentence as the dispatcher split it. Inline, as most sentences tell the survey
  // nothing.
  void Heard(const decode::FieldTable& fields, const decode::Changes& changes,
             const decode::ReceiverState& state) {
    if (survey::Recorder::Matters(changes)) Record(fields, changes, state);
  }
  // The status text of the receiver's latest EPO status reply.
  void EpoReported(std::string text);
  void Clear();

  // Starts a series, after any that runs; Stop ends it (closing the window, the link going off).
  void Measure(const survey::TtffSeries::Settings& settings);
  void Stop();
  // Time passes: a run may pass its limit.
  void Tick();
  bool Measuring() const;

  const survey::Recorder& Recorded() const { return recorder_; }
  const std::optional<survey::TtffSeries>& Series() const { return series_; }
  // Empty until the receiver has answered an EPO status query.
  const std::string& EpoText() const { return epoText_; }

 private:
  void Record(const decode::FieldTable& fields, const decode::Changes& changes,
              const decode::ReceiverState& state);
  void Act(survey::TtffSeries::Action action);
  void Notify() const {
    if (changed_) changed_();
  }

  SendRestart sendRestart_;
  Clock clock_;
  Changed changed_;
  survey::Recorder recorder_;
  std::optional<survey::TtffSeries> series_;
  std::string epoText_;
};

// Seconds since an arbitrary start on the program's steady clock.
SurveySession::Clock SecondsOf(std::function<std::chrono::steady_clock::time_point()> monotonic);

}  // namespace quelmar::session
