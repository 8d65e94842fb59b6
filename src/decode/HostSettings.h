#pragma once

#include <chrono>
#include <functional>

namespace quelmar::decode {

// What the decoders take from the computer they run on, fixed at start so tests can set it.
struct HostSettings {
  std::chrono::seconds standardOffset{0};  // standard time east of UTC, no daylight saving
  char decimalSeparator = '.';             // the user's, for the speed text
  // When each GSV cycle completes, to let a system that has gone silent drop out of the sky.
  std::function<std::chrono::steady_clock::time_point()> monotonic = std::chrono::steady_clock::now;
};

}  // namespace quelmar::decode
