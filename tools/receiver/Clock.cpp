#include "Clock.h"

#include <cmath>

namespace quelmar::receiver {

ScaledClock::ScaledClock(double scale)
    : scale_(scale > 0 ? scale : 1.0),
      start_(std::chrono::steady_clock::now()),
      startUtc_(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
                    .count()) {}

double ScaledClock::Now() const {
  const std::chrono::duration<double> real = std::chrono::steady_clock::now() - start_;
  return real.count() * scale_;
}

double ScaledClock::UtcAt(double now) const {
  return startUtc_ + now;
}

std::chrono::microseconds ScaledClock::RealDelay(double simulated) const {
  if (simulated <= 0) return std::chrono::microseconds(0);
  return std::chrono::microseconds(static_cast<long>(std::ceil(simulated / scale_ * 1e6)));
}

}  // namespace quelmar::receiver
