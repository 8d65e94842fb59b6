#pragma once

#include <chrono>
#include <string_view>

namespace quelmar::testing {

// Writes all of `bytes` to a non-blocking descriptor, waiting while it is full. Throws when it
// takes nothing for `patience`, as a line does when nobody reads its other side: a test peer
// must never hang in a write.
void WriteAll(int fd, std::string_view bytes,
              std::chrono::milliseconds patience = std::chrono::seconds(5));

}  // namespace quelmar::testing
