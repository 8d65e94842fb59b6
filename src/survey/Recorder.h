#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>

#include "decode/Dispatcher.h"
#include "decode/FieldTable.h"
#include "decode/ReceiverState.h"
#include "survey/History.h"
#include "survey/Statistics.h"

namespace quelmar::survey {

// What one sentence told the survey.
struct Observed {
  std::optional<Fix> epoch;      // a fix epoch completed (with or without a fix)
  bool receiverStarted = false;  // the receiver's start-up message: a restart was taken
};

// Gathers fix epochs and the history from the sentences after they were decoded. An epoch begins
// with its GGA, which gives the position; the GSA that follows gives its mode and PDOP, and
// completes it (a receiver without GSA completes it with its next GGA).
class Recorder {
 public:
  // Enough for hours at 5 Hz; beyond it the oldest fixes go.
  static constexpr std::size_t kMostFixes = 100000;

  Observed Heard(std::string_view sentence, decode::SentenceKind kind,
                 const decode::Changes& changes, const decode::ReceiverState& state, double now);
  // The epoch begun and not yet completed, completed as the receiver state now has it.
  std::optional<Fix> Flush(const decode::ReceiverState& state);
  void Clear();

  const std::deque<Fix>& Fixes() const { return fixes_; }
  const History& Recent() const { return history_; }

 private:
  Fix Complete(const decode::ReceiverState& state);

  decode::FieldTable fields_;
  std::optional<Fix> pending_;
  bool pendingHasFix_ = false;
  int inView_ = 0;
  std::optional<double> meanSnrUsed_;
  std::deque<Fix> fixes_;
  History history_;
};

}  // namespace quelmar::survey
