#pragma once

#include <chrono>

namespace quelmar::decode {

// What the decoders take from the computer they run on, fixed at start so tests can set it.
struct HostSettings {
  std::chrono::seconds standardOffset{0};  // standard time east of UTC, no daylight saving
  char decimalSeparator = '.';             // the user's, for the speed text
};

}  // namespace quelmar::decode
