#include "decode/Checksum.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "text/ByteWords.h"

namespace quelmar::decode {
namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// "%2x": white space skipped, then at most two hexadecimal digits.
std::optional<int> ReadTwoHexDigits(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  std::optional<int> value;
  for (int taken = 0; taken < 2 && i < text.size(); ++taken, ++i) {
    const auto digit = HexDigit(text[i]);
    if (!digit) break;
    value = value.value_or(0) * 16 + *digit;
  }
  return value;
}

// The exclusive-or of the bytes before the first "*", "$" left out, and where that "*" is.
struct Sum {
  std::uint8_t bytes = 0;
  std::size_t star = std::string_view::npos;
};

// Whole words are folded together up to the first that holds a "*" or a "$"; from there on byte
// by byte. The framer's sentences hold one "$", their first byte.
Sum SumUpToStar(std::string_view sentence) {
  const char* text = sentence.data();
  const std::size_t size = sentence.size();
  std::size_t at = size != 0 && text[0] == '$' ? 1 : 0;
  text::ByteWord folded = 0;
  for (; size - at >= text::kWordBytes; at += text::kWordBytes) {
    const text::ByteWord word = text::LoadWholeWord(text + at);
    if (text::HasByte(word, '*') || text::HasByte(word, '$')) break;
    folded ^= word;
  }
  folded ^= folded >> 32;
  folded ^= folded >> 16;
  folded ^= folded >> 8;
  Sum sum{static_cast<std::uint8_t>(folded)};
  for (; at < size; ++at) {
    if (text[at] == '*') {
      sum.star = at;
      break;
    }
    if (text[at] != '$') sum.bytes ^= static_cast<std::uint8_t>(text[at]);
  }
  return sum;
}

}  // namespace

bool SentenceChecksumOk(std::string_view sentence) {
  const Sum sum = SumUpToStar(sentence);
  if (sum.star == std::string_view::npos) return false;
  // Each character from 0x80 up, taken as a signed value, sets every upper bit of the running
  // value: an odd count of them (the low byte's top bit) leaves them set, a negative value that
  // no two hexadecimal digits can match.
  const int value = sum.bytes < 0x80 ? sum.bytes : sum.bytes - 0x100;
  const auto given = ReadTwoHexDigits(sentence.substr(sum.star + 1));
  return given && *given == value;
}

bool LooksLikeNmea(std::string_view sentence) {
  const std::string_view body = sentence.substr(0, sentence.find('*'));
  return SentenceChecksumOk(sentence) &&
         std::all_of(body.begin(), body.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

}  // namespace quelmar::decode
