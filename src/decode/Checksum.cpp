#include "decode/Checksum.h"

#include <cstdint>
#include <optional>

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

}  // namespace

bool SentenceChecksumOk(std::string_view sentence) {
  const auto star = sentence.find('*');
  if (star == std::string_view::npos) return false;
  std::int32_t sum = 0;
  for (char c : sentence.substr(0, star)) {
    // A character from 0x80 up sets every upper bit of the running value, as a signed char does.
    if (c != '$') sum ^= static_cast<std::int32_t>(static_cast<std::int8_t>(c));
  }
  const auto given = ReadTwoHexDigits(sentence.substr(star + 1));
  return given && *given == sum;
}

}  // namespace quelmar::decode
