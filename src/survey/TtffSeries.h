#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "survey/Statistics.h"

namespace quelmar::survey {

enum class RestartKind { Hot, Warm, Cold };

std::optional<RestartKind> RestartKindOf(std::string_view name);  // "hot", "warm", "cold"
std::string_view NameOf(RestartKind kind);

// A series of time-to-first-fix runs: each run sends a restart and waits for the first 3D fix
// the receiver reports after it has taken the restart, for at most the limit. One function over
// the state and each event, shared by the window and the command; time is seconds on a steady
// clock the caller chooses.
class TtffSeries {
 public:
  static constexpr int kMostRuns = 20;
  static constexpr double kDefaultLimit = 180;

  struct Settings {
    RestartKind kind = RestartKind::Cold;
    int runs = 1;  // 1 to kMostRuns
    double limit = kDefaultLimit;
  };

  enum class Event {
    ReceiverStarted,  // the receiver's start-up message
    Epoch,            // a fix epoch, of the mode given
    Tick,             // time passes
    Stop,             // the user or the link ends the series
  };
  enum class Action {
    None,
    SendRestart,  // send the restart now: the run's time starts at this event's time
    Finished,     // the series has ended (all runs done, or stopped)
  };
  enum class Phase { Idle, Searching, Finished };

  // A run's seconds to the first 3D fix; nothing for a run that passed the limit.
  using Run = std::optional<double>;

  explicit TtffSeries(Settings settings);

  Action Begin(double now);
  Action On(Event event, double now, FixMode mode = FixMode::None);

  Phase State() const { return phase_; }
  const Settings& Chosen() const { return settings_; }
  const std::vector<Run>& Runs() const { return runs_; }
  bool Stopped() const { return stopped_; }
  int Failed() const;
  // Over the runs that fixed; nothing when none did.
  std::optional<double> Median() const;
  // When the running run passes its limit, for the caller's timer.
  double Deadline() const { return start_ + settings_.limit; }

 private:
  Action EndRun(Run run, double now);

  Settings settings_;
  Phase phase_ = Phase::Idle;
  std::vector<Run> runs_;
  double start_ = 0;
  // The restart has been taken: a start-up message or an epoch without a 3D fix was seen. Until
  // then a 3D fix is the receiver's state from before the restart.
  bool taken_ = false;
  bool stopped_ = false;
};

}  // namespace quelmar::survey
