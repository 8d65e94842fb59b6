#pragma once

#include <cstdint>

#include "text/Result.h"

namespace quelmar::session {

// A wrong baud rate shows itself as bytes without a single valid sentence: the line carries
// data, but the port reads it at another rate. In the first seconds after the link comes up this
// says so, once, and leaves the link on (the user may be waiting for a receiver to settle).
class LineRateWatch {
 public:
  static constexpr int kGraceSeconds = 3;

  void Start();
  void SentenceArrived() { sentenceSeen_ = true; }
  // One more second with the link on at `baud`, with `bytesSoFar` read since it came up. Fails
  // with the message for the user at the end of the grace time when no sentence came.
  Result<> SecondPassed(std::uint64_t bytesSoFar, std::int64_t baud);

 private:
  int seconds_ = 0;
  bool sentenceSeen_ = false;
};

}  // namespace quelmar::session
