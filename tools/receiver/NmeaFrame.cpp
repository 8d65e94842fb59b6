#include "NmeaFrame.h"

#include <cstdint>
#include <optional>

namespace quelmar::receiver {
namespace {

std::uint8_t XorOf(std::string_view body) {
  std::uint8_t sum = 0;
  for (const char c : body) sum = static_cast<std::uint8_t>(sum ^ static_cast<std::uint8_t>(c));
  return sum;
}

std::optional<unsigned> HexValue(char c) {
  if ('0' <= c && c <= '9') return static_cast<unsigned>(c - '0');
  if ('A' <= c && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  if ('a' <= c && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return std::nullopt;
}

}  // namespace

std::string FrameSentence(std::string_view body) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const std::uint8_t sum = XorOf(body);
  std::string sentence = "$";
  sentence.append(body);
  sentence += '*';
  sentence += kDigits[sum / 16];
  sentence += kDigits[sum % 16];
  sentence += "\r\n";
  return sentence;
}

bool ChecksumMatches(std::string_view sentence) {
  if (sentence.size() < 4 || sentence.front() != '$') return false;
  const std::size_t star = sentence.size() - 3;
  if (sentence[star] != '*') return false;
  const std::string_view body = sentence.substr(1, star - 1);
  if (body.find('*') != std::string_view::npos) return false;
  const auto high = HexValue(sentence[star + 1]);
  const auto low = HexValue(sentence[star + 2]);
  return high && low && *high * 16 + *low == XorOf(body);
}

}  // namespace quelmar::receiver
