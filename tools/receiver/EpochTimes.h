#pragma once

#include <cstdint>

namespace quelmar::receiver {

// The UTC time, in milliseconds since 1970, of the first fix after `afterMs` with a fix interval
// of `intervalMs`. Fixes fall where a receiver's do: several a second evenly from the start of
// each second (.000 .333 .666 for 333 ms), slower ones on whole multiples of the interval.
std::int64_t NextEpochAfter(std::int64_t afterMs, int intervalMs);

}  // namespace quelmar::receiver
