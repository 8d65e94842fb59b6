#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quelmar::text {

// Eight bytes of a text at a time, for the scans of every received sentence (checksum, field
// split): one test per word instead of one per byte.
using ByteWord = std::uint64_t;
inline constexpr std::size_t kWordBytes = sizeof(ByteWord);

// The eight bytes from `p`, all of which must be there, the first in the lowest bits.
inline ByteWord LoadWholeWord(const char* p) {
  ByteWord word;
  std::memcpy(&word, p, kWordBytes);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The high bit of each byte of `word` that equals `c`, and of no other byte (exact, no carry
// between bytes).
inline ByteWord MatchBytes(ByteWord word, char c) {
  constexpr ByteWord kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const ByteWord x = word ^ (0x0101010101010101ULL * static_cast<unsigned char>(c));
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Whether any byte of `word` equals `c`: cheaper than MatchBytes when only a yes or no counts.
inline bool HasByte(ByteWord word, char c) {
  constexpr ByteWord kOnes = 0x0101010101010101ULL;
  const ByteWord x = word ^ (kOnes * static_cast<unsigned char>(c));
  return ((x - kOnes) & ~x & (kOnes << 7)) != 0;
}

// The index of the first byte a non-zero MatchBytes result marks.
inline std::size_t FirstMatch(ByteWord matches) {
  // Unsigned all the way, so that no sign extension is paid for once a comma.
  return static_cast<unsigned>(std::countr_zero(matches)) / 8U;
}

}  // namespace quelmar::text
