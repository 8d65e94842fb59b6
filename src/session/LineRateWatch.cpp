#include "session/LineRateWatch.h"

#include <string>

namespace quelmar::session {

void LineRateWatch::Start() {
  seconds_ = 0;
  sentenceSeen_ = false;
}

Result<> LineRateWatch::SecondPassed(std::uint64_t bytesSoFar, std::int64_t baud) {
  // Counting stops after the grace time, so the message comes once per switch-on.
  if (seconds_ > kGraceSeconds || ++seconds_ != kGraceSeconds) return {};
  if (sentenceSeen_ || bytesSoFar == 0) return {};
  return Failure{"Data arrives at " + std::to_string(baud) +
                     " baud but no valid NMEA sentence: check the baud rate, or choose Auto.",
                 std::to_string(bytesSoFar) + " bytes in the first " +
                     std::to_string(kGraceSeconds) +
                     " seconds, none of them in a sentence with a valid checksum."};
}

}  // namespace quelmar::session
