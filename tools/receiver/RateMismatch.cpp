#include "RateMismatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quelmar::receiver {
namespace {

constexpr int kBitsPerFrame = 10;  // start, eight data bits, stop

// The line level during bit `index` of the transmitted stream: 0 for a start bit, the data bits
// least significant first, 1 for the stop bit and for the idle line after the last byte.
int LevelOfBit(std::string_view bytes, std::int64_t index) {
  const auto frame = static_cast<std::size_t>(index / kBitsPerFrame);
  if (frame >= bytes.size()) return 1;
  const auto bit = index % kBitsPerFrame;
  if (bit == 0) return 0;
  if (bit == kBitsPerFrame - 1) return 1;
  return (static_cast<unsigned char>(bytes[frame]) >> (bit - 1)) & 1;
}

}  // namespace

std::string GarbleForRate(std::string_view bytes, unsigned lineRate, unsigned hostRate) {
  std::string received;
  if (hostRate == 0 || lineRate == 0) return received;
  const double lineBit = 1.0 / lineRate;
  const double hostBit = 1.0 / hostRate;
  const auto level = [&](double t) {
    return LevelOfBit(bytes, static_cast<std::int64_t>(std::floor(t / lineBit)));
  };
  const auto lineBits = static_cast<std::int64_t>(bytes.size()) * kBitsPerFrame;
  double cursor = 0;
  while (true) {
    // The receiver starts a frame at the first low level it sees.
    auto index = static_cast<std::int64_t>(std::floor(cursor / lineBit));
    while (index < lineBits && LevelOfBit(bytes, index) != 0) ++index;
    if (index >= lineBits) break;
    const double start = std::max(cursor, static_cast<double>(index) * lineBit);
    unsigned value = 0;
    for (int bit = 0; bit < 8; ++bit) {
      value |= static_cast<unsigned>(level(start + (bit + 1.5) * hostBit)) << bit;
    }
    if (value != '$') received.push_back(static_cast<char>(value));
    cursor = start + (kBitsPerFrame - 0.5) * hostBit;
  }
  return received;
}

}  // namespace quelmar::receiver
