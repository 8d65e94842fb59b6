#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "decode/Dispatcher.h"
#include "decode/FieldTable.h"
#include "decode/ReceiverState.h"
#include "survey/History.h"
#include "survey/LastReading.h"
#include "survey/Statistics.h"

namespace quelmar::survey {

// What one sentence told the survey.
struct Observed {
  std::optional<Fix> epoch;      // a fix epoch completed (with or without a fix)
  bool receiverStarted = false;  // the receiver's start-up message: a restart was taken
};

// Gathers fix epochs and the history from the sentences after they were decoded. An epoch begins
// with its GGA, which gives the position; the GSA that follows gives its mode and PDOP, and
// completes it (a receiver without GSA completes it with its next GGA). The sky is sampled once
// an epoch, at its GGA, as it stood when it last changed: every system's cycle changes it within
// one fix.
class Recorder {
 public:
  // Enough for hours at 5 Hz; beyond it the oldest fixes go.
  static constexpr std::size_t kMostFixes = 100000;

  // `fields`: the sentence as the dispatcher split it.
  Observed Heard(const decode::FieldTable& fields, const decode::Changes& changes,
                 const decode::ReceiverState& state, double now);
  // Whether a sentence with these changes can tell the survey anything: others need no clock.
  // Inline, as every sentence asks.
  static bool Matters(const decode::Changes& changes) {
    using Kind = decode::SentenceKind;
    return changes.sky || changes.kind == Kind::GGA || changes.kind == Kind::GSA ||
           changes.kind == Kind::ReceiverReply;
  }
  // The epoch begun and not yet completed, completed as the receiver state now has it.
  std::optional<Fix> Flush(const decode::ReceiverState& state);
  void Clear();

  const std::deque<Fix>& Fixes() const { return fixes_; }
  const History& Recent() const { return history_; }

 private:
  std::optional<Geodetic> PositionOf(const decode::FieldTable& fields,
                                     const decode::DisplayTexts& texts);
  Fix Complete(const decode::ReceiverState& state);
  void SampleSky(const decode::ReceiverState& state);

  std::optional<Fix> pending_;
  bool pendingHasFix_ = false;
  std::optional<double> skyChanged_;  // when the sky last changed, since the last sample
  int inView_ = 0;
  std::optional<double> meanSnrUsed_;
  std::deque<Fix> fixes_;
  History history_;
  LastReading<std::optional<double>> altitude_;
  LastReading<std::optional<double>> pdop_;
};

}  // namespace quelmar::survey
