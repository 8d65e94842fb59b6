#pragma once

#include <chrono>
#include <thread>

namespace quelmar::testing {

// Whether the condition comes true within the time, looked at every millisecond: for what
// another thread or process brings about.
template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(2)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace quelmar::testing
