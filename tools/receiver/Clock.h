#pragma once

#include <chrono>

namespace quelmar::receiver {

// The receiver's sense of time. Everything it simulates (fix epochs, times without fix, line
// pacing, the UTC it reports) runs on this clock, so tests can run it faster than real time.
class Clock {
 public:
  virtual ~Clock() = default;
  // Simulated seconds since the clock was made.
  virtual double Now() const = 0;
  // UTC in seconds since 1970 at the simulated moment `now`.
  virtual double UtcAt(double now) const = 0;
  // How long to really wait for `simulated` seconds to pass (rounded up to whole microseconds:
  // whole milliseconds would add up to a millisecond to every paced transfer).
  virtual std::chrono::microseconds RealDelay(double simulated) const = 0;
};

// The host's clocks, optionally sped up: `scale` simulated seconds pass in one real second, and
// the reported UTC starts at the host's time and runs at the same speed.
class ScaledClock : public Clock {
 public:
  explicit ScaledClock(double scale = 1.0);
  double Now() const override;
  double UtcAt(double now) const override;
  std::chrono::microseconds RealDelay(double simulated) const override;

 private:
  double scale_;
  std::chrono::steady_clock::time_point start_;
  double startUtc_;
};

}  // namespace quelmar::receiver
