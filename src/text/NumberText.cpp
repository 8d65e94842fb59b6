#include "text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <string>

#include <locale.h>

namespace quelmar::text {
namespace {

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view SkipSpace(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  return text.substr(i);
}

}  // namespace

std::optional<std::int64_t> ScanInteger(std::string_view text) {
  text = SkipSpace(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || !IsDigit(text[0])) return std::nullopt;
  // Eighteen digits cannot overflow; only a longer number needs the saturating test.
  constexpr std::size_t kSafeDigits = 18;
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  std::size_t i = 0;
  for (const std::size_t safe = std::min(text.size(), kSafeDigits); i < safe && IsDigit(text[i]);
       ++i) {
    value = value * 10 + (text[i] - '0');
  }
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    const int digit = text[i] - '0';
    value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
  }
  return negative ? -value : value;
}

std::int64_t LeadingInteger(std::string_view text) {
  return ScanInteger(text).value_or(0);
}

std::optional<std::int64_t> ScanIntegerAfter(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return std::nullopt;
  return ScanInteger(text.substr(prefix.size()));
}

std::optional<std::int32_t> WholeNumber(std::string_view text) {
  std::int32_t value = 0;
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

bool IsDecimalNumber(std::string_view text) {
  if (!text.empty() && text[0] == '.') return false;
  int points = 0;
  for (char c : text) {
    if (c == '.') {
      if (++points > 1) return false;
    } else if (!IsDigit(c)) {
      return false;
    }
  }
  return true;
}

std::optional<double> ParseDecimal(std::string_view text) {
  double value = 0.0;
  double place = 1.0;
  bool afterPoint = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      std::int32_t whole = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + i, whole);
      if (error == std::errc::result_out_of_range) return std::nullopt;
      value = whole;
      place = 0.1;
      afterPoint = true;
    } else if (afterPoint) {
      value += (c - '0') * place;
      place *= 0.1;
    }
  }
  return value;
}

double LeadingDouble(std::string_view text) {
  // strtod itself, but in the C locale: the window toolkit sets the user's locale at start, and
  // receiver fields always use ".".
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string terminated(text);
  return strtod_l(terminated.c_str(), nullptr, cLocale);
}

}  // namespace quelmar::text
