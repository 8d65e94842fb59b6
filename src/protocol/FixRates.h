#pragma once

#include <array>

namespace quelmar::protocol {

// The fix rates of the fix-rate box, entry i being i + 1 Hz, as the fix intervals in
// milliseconds that PMTK300 sets and the PMTK500 reply reports.
inline constexpr std::array<int, 5> kFixIntervals = {1000, 500, 333, 250, 200};

}  // namespace quelmar::protocol
