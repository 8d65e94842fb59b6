#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quelmar::text {

// Sixteen bytes of a text at a time, for the scans of every received sentence (checksum, field
// split): one test per block instead of one per byte, a handful of instructions with the 16-byte
// vectors of SSE2, and two words' worth elsewhere.
inline constexpr std::size_t kBlockBytes = 16;

// A text followed by at least kBlockBytes zero bytes: a scan may load the whole block at any of
// its bytes, and the zeros are neither a mark it looks for nor change an exclusive-or.
struct PaddedText {
  const char* data;
  std::size_t size;
};

// `text` copied into `storage` with the zeros after it; valid while `storage` is unchanged.
inline PaddedText Padded(std::string_view text, std::string& storage) {
  if (storage.size() < text.size() + kBlockBytes) storage.resize(text.size() + kBlockBytes);
  std::memcpy(storage.data(), text.data(), text.size());
  std::memset(storage.data() + text.size(), 0, kBlockBytes);
  return PaddedText{storage.data(), text.size()};
}

#if defined(__SSE2__)

using ByteBlock = __m128i;

inline ByteBlock LoadBlock(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline ByteBlock ZeroBlock() {
  return _mm_setzero_si128();
}

inline ByteBlock XorBlocks(ByteBlock a, ByteBlock b) {
  return _mm_xor_si128(a, b);
}

// Bit i set when byte i of `block` equals `c`.
inline unsigned BlockMatches(ByteBlock block, char c) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
}

// The first `n` bytes of `block` (n below 16), zeros after them.
inline ByteBlock BlockPrefix(ByteBlock block, std::size_t n) {
  static constexpr unsigned char kMask[2 * kBlockBytes] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                           0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                           0xFF, 0xFF, 0xFF, 0xFF};
  return _mm_and_si128(block, LoadBlock(reinterpret_cast<const char*>(kMask) + kBlockBytes - n));
}

// The exclusive-or of the block's sixteen bytes.
inline std::uint8_t FoldBlock(ByteBlock block) {
  block = _mm_xor_si128(block, _mm_srli_si128(block, 8));
  block = _mm_xor_si128(block, _mm_srli_si128(block, 4));
  block = _mm_xor_si128(block, _mm_srli_si128(block, 2));
  block = _mm_xor_si128(block, _mm_srli_si128(block, 1));
  return static_cast<std::uint8_t>(_mm_cvtsi128_si32(block));
}

#else

// Eight bytes as one word, the first in the lowest bits: a block is two of them.
using ByteWord = std::uint64_t;
inline constexpr std::size_t kWordBytes = sizeof(ByteWord);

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

struct ByteBlock {
  ByteWord low, high;
};

inline ByteBlock LoadBlock(const char* p) {
  return ByteBlock{LoadWholeWord(p), LoadWholeWord(p + kWordBytes)};
}

inline ByteBlock ZeroBlock() {
  return ByteBlock{0, 0};
}

inline ByteBlock XorBlocks(ByteBlock a, ByteBlock b) {
  return ByteBlock{a.low ^ b.low, a.high ^ b.high};
}

// MatchBytes' high bits, one a byte, gathered into the low eight bits.
inline unsigned GatherMatches(ByteWord matches) {
  return static_cast<unsigned>(((matches >> 7) * 0x0102040810204080ULL) >> 56);
}

inline unsigned BlockMatches(ByteBlock block, char c) {
  return GatherMatches(MatchBytes(block.low, c)) | GatherMatches(MatchBytes(block.high, c)) << 8;
}

inline ByteBlock BlockPrefix(ByteBlock block, std::size_t n) {
  const auto prefix = [](ByteWord word, std::size_t bytes) {
    return bytes >= kWordBytes ? word : word & ((ByteWord{1} << (8 * bytes)) - 1);
  };
  return ByteBlock{prefix(block.low, n), n < kWordBytes ? 0 : prefix(block.high, n - kWordBytes)};
}

inline std::uint8_t FoldBlock(ByteBlock block) {
  ByteWord word = block.low ^ block.high;
  word ^= word >> 32;
  word ^= word >> 16;
  word ^= word >> 8;
  return static_cast<std::uint8_t>(word);
}

#endif

// The index of the first byte a non-zero BlockMatches result marks.
inline std::size_t FirstInBlock(unsigned matches) {
  return static_cast<unsigned>(std::countr_zero(matches));
}

}  // namespace quelmar::text
