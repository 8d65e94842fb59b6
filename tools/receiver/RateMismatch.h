#pragma once

#include <string>
#include <string_view>

namespace quelmar::receiver {

// What a UART set to `hostRate` makes of `bytes` sent at `lineRate`: it waits for a start bit,
// samples eight data bits and a stop bit at its own rate, and so reads other bytes, more of
// them when it is faster, fewer when it is slower. No "$" gets through, so no sentence can start
// in the host's framer. A host rate of 0 (the line switched off) receives nothing.
std::string GarbleForRate(std::string_view bytes, unsigned lineRate, unsigned hostRate);

}  // namespace quelmar::receiver
