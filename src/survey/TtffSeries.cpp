/*
 * Runs a series of timed restarts as a state machine: the caller passes in events with their times
 * and carries out the action returned. Begin starts the first run, and each run that ends, by a
 * fix or by its limit, either asks for the next restart or finishes the series. Events outside a
 * search change nothing.
 */
#include "survey/TtffSeries.h"

#include <algorithm>
#include <array>

namespace quelmar::survey {
namespace {

// In the order of RestartKind's values, as both lookups convert between index and enumerator by a
// cast.
constexpr std::array<std::string_view, 3> kNames = {"hot", "warm", "cold"};

}  // namespace

std::optional<RestartKind> RestartKindOf(std::string_view name) {
  const auto* found = std::find(kNames.begin(), kNames.end(), name);
  if (found == kNames.end()) return std::nullopt;
  return static_cast<RestartKind>(found - kNames.begin());
}

std::string_view NameOf(RestartKind kind) {
  return kNames[static_cast<std::size_t>(kind)];
}

TtffSeries::TtffSeries(Settings settings) : settings_(settings) {
  settings_.runs = std::clamp(settings_.runs, 1, kMostRuns);
}

TtffSeries::Action TtffSeries::Begin(double now) {
  if (phase_ != Phase::Idle) return Action::None;
  phase_ = Phase::Searching;
  start_ = now;
  taken_ = false;
  return Action::SendRestart;
}

TtffSeries::Action TtffSeries::On(Event event, double now, FixMode mode) {
  if (phase_ != Phase::Searching) return Action::None;
  // Comes before the limit check, so a stop ends the series without recording the current run,
  // even a late one.
  if (event == Event::Stop) {
    stopped_ = true;
    phase_ = Phase::Finished;
    return Action::Finished;
  }
  // Checked before the event itself, so a fix that arrives past the limit counts as a failed run;
  // one exactly at the limit still counts as a fix.
  if (now - start_ > settings_.limit) return EndRun(std::nullopt, now);
  switch (event) {
    case Event::ReceiverStarted:
      taken_ = true;
      break;
    case Event::Epoch:
      if (mode != FixMode::ThreeD) {
        taken_ = true;
      } else if (taken_) {
        // With a start at 100, an epoch without a fix at 103 and a 3D fix at 135, the run is 35
        // seconds.
        return EndRun(now - start_, now);
      }
      break;
    case Event::Tick:
    case Event::Stop:
      break;
  }
  return Action::None;
}

TtffSeries::Action TtffSeries::EndRun(Run run, double now) {
  runs_.push_back(run);
  if (static_cast<int>(runs_.size()) >= settings_.runs) {
    phase_ = Phase::Finished;
    return Action::Finished;
  }
  start_ = now;
  taken_ = false;
  return Action::SendRestart;
}

int TtffSeries::Failed() const {
  return static_cast<int>(std::count(runs_.begin(), runs_.end(), std::nullopt));
}

std::optional<double> TtffSeries::Median() const {
  std::vector<double> fixed;
  for (const Run& run : runs_) {
    if (run) fixed.push_back(*run);
  }
  return survey::Median(std::move(fixed));
}

}  // namespace quelmar::survey
