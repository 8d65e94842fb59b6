#include "text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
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
  // One pass that also applies IsDecimalNumber's rule; the whole part is capped just past the
  // 32-bit range, so it cannot overflow however many digits it has.
  constexpr std::int64_t kWholeLimit = std::numeric_limits<std::int32_t>::max();
  std::int64_t whole = 0;
  std::size_t i = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i)
    whole = std::min(whole * 10 + (text[i] - '0'), kWholeLimit + 1);
  if (i == text.size()) return 0.0;
  if (text[i] != '.' || i == 0 || whole > kWholeLimit) return std::nullopt;
  double value = static_cast<double>(whole);
  double place = 0.1;
  for (++i; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    value += (text[i] - '0') * place;
    place *= 0.1;
  }
  return value;
}

namespace {

// strtod's result for the plain decimal forms a receiver sends ("0.03", "225.97", "-12"), without
// calling it: digits with at most one "." and no exponent, at most 2^53 as a whole number of the
// last place, at most 22 places. Both that number and the power of ten are then exact doubles, so
// one correctly rounded division gives what the correctly rounded strtod gives (Clinger's fast
// path). Nothing for every other text, which strtod reads itself. `end`: where the number ends.
std::optional<double> PlainDecimal(std::string_view text, std::size_t& end) {
  const std::size_t size = text.size();
  constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
  // Static: a local table was written out on the stack at every call.
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  text = SkipSpace(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // The digits before the "." and those after it, each in a loop of its own. Past 16 digits the
  // number needs more than the fast path; the wrapping of a longer one is never used.
  std::uint64_t digits = 0;
  std::size_t i = 0;
  const auto takeDigits = [&] {
    for (; i < text.size() && IsDigit(text[i]); ++i)
      digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
  };
  takeDigits();
  const bool point = i < text.size() && text[i] == '.';
  std::size_t places = 0;
  if (point) {
    const std::size_t first = ++i;
    takeDigits();
    places = i - first;
  }
  // At most 16 digits, so at most 16 places: the table covers them.
  const std::size_t count = point ? i - 1 : i;
  if (count == 0 || count > 16 || digits > kExact) return std::nullopt;
  // An exponent or a hexadecimal "0x" goes on where this stopped.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'x' || text[i] == 'X'))
    return std::nullopt;
  end = size - text.size() + i;
  const double value = static_cast<double>(digits) / kPowersOfTen[places];
  return negative ? -value : value;
}

}  // namespace

std::optional<double> FieldNumber(std::string_view field) {
  if (field.empty() || field.front() == '+' || IsSpace(field.front())) return std::nullopt;
  // A receiver's field is a plain decimal, which needs no library reading.
  std::size_t end = 0;
  if (const auto plain = PlainDecimal(field, end); plain && end == field.size()) return plain;
  double value = 0;
  const char* last = field.data() + field.size();
  if (field.find_first_of("eEnN") != field.npos) return std::nullopt;
  const auto [stop, error] = std::from_chars(field.data(), last, value);
  if (error != std::errc() || stop != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

double LeadingDouble(std::string_view text) {
  std::size_t end = 0;
  if (const auto plain = PlainDecimal(text, end)) return *plain;
  // strtod itself, but in the C locale: the window toolkit sets the user's locale at start, and
  // receiver fields always use ".".
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string terminated(text);
  return strtod_l(terminated.c_str(), nullptr, cLocale);
}

}  // namespace quelmar::text
