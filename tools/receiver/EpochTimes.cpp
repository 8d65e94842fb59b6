#include "EpochTimes.h"

#include <algorithm>
#include <cmath>

namespace quelmar::receiver {

std::int64_t NextEpochAfter(std::int64_t afterMs, int intervalMs) {
  if (intervalMs >= 1000) return (afterMs / intervalMs + 1) * intervalMs;
  const int perSecond = std::max(1, static_cast<int>(std::lround(1000.0 / intervalMs)));
  const std::int64_t second = afterMs / 1000 * 1000;
  for (int k = 1; k < perSecond; ++k) {
    const std::int64_t epoch = second + k * 1000 / perSecond;
    if (epoch > afterMs) return epoch;
  }
  return second + 1000;
}

}  // namespace quelmar::receiver
