#include "text/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <locale.h>

#include "text/ByteWords.h"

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

// Every power of ten a double holds exactly.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kExact = std::uint64_t{1} << 53;
// With at most 16 digits, at most 2^53 as a whole number of the last place, both that number and
// the power of ten for at most 16 places are exact doubles, so one correctly rounded division
// gives what the correctly rounded strtod gives (Clinger's fast path).
constexpr std::size_t kMostDigits = 16;

double Scaled(std::uint64_t digits, std::size_t places, bool negative) {
  const double value = static_cast<double>(digits) / kPowersOfTen[places];
  return negative ? -value : value;
}

// strtod's result for the plain decimal forms a receiver sends ("0.03", "225.97", "-12"), without
// calling it: digits with at most one "." and no exponent, within the fast path's bounds. Nothing
// for every other text, which strtod reads itself. The text begins with the sign or the number, no
// white space; `end`: where the number ends. Inlined into LeadingDouble, which reads a field of
// every RMC: the call and its result through memory cost it a sixth.
[[gnu::always_inline]] inline std::optional<double> PlainDecimal(std::string_view text,
                                                                 std::size_t& end) {
  const bool negative = text.starts_with('-');
  const std::size_t first = negative || text.starts_with('+') ? 1 : 0;
  // The digits before the "." and those after it, each in a loop of its own. Past 16 digits the
  // number needs more than the fast path; the wrapping of a longer one is never used.
  std::uint64_t digits = 0;
  std::size_t i = first;
  const auto digitAt = [&text](std::size_t at) { return at < text.size() && IsDigit(text[at]); };
  for (; digitAt(i); ++i) digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
  const bool point = i < text.size() && text[i] == '.';
  const std::size_t afterPoint = point ? ++i : i;
  for (; digitAt(i); ++i) digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
  const std::size_t count = i - first - (point ? 1 : 0);
  if (count == 0 || count > kMostDigits || digits > kExact) return std::nullopt;
  // An exponent or a hexadecimal "0x" goes on where this stopped.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'x' || text[i] == 'X'))
    return std::nullopt;
  end = i;
  return Scaled(digits, i - afterPoint, negative);
}

// A whole field of digits with at most one "." and an optional "-" before them, read in one pass
// within the fast path's bounds; false for any other field. The survey's coordinates and the sky's
// numbers are read so, a few fields of every sentence: PlainDecimal's two loops and its tests for
// where the number stops cost them more.
bool PlainFieldNumber(std::string_view field, double& number) {
  const bool negative = field.starts_with('-');
  const std::size_t first = negative ? 1 : 0;
  std::size_t point = field.size();
  std::uint64_t digits = 0;
  for (std::size_t i = first; i < field.size(); ++i) {
    const auto digit = static_cast<unsigned char>(field[i] - '0');
    if (digit < 10) {
      digits = digits * 10 + digit;
    } else if (field[i] == '.' && point == field.size()) {
      point = i;
    } else {
      return false;
    }
  }
  const bool hasPoint = point != field.size();
  const std::size_t count = field.size() - first - (hasPoint ? 1 : 0);
  if (count == 0 || count > kMostDigits || digits > kExact) return false;
  number = Scaled(digits, hasPoint ? field.size() - point - 1 : 0, negative);
  return true;
}

}  // namespace

std::optional<double> FieldNumber(std::string_view field) {
  // A receiver's field is a plain decimal, which needs no library reading.
  if (double number = 0; PlainFieldNumber(field, number)) return number;
  if (field.empty() || field.front() == '+' || IsSpace(field.front())) return std::nullopt;
  if (field.find_first_of("eEnN") != field.npos) return std::nullopt;
  double value = 0;
  const char* last = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), last, value);
  if (error != std::errc() || stop != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

double LeadingDouble(std::string_view text) {
  std::size_t end = 0;
  if (const auto plain = PlainDecimal(SkipSpace(text), end)) return *plain;
  // strtod itself, but in the C locale: the window toolkit sets the user's locale at start, and
  // receiver fields always use ".".
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string terminated(text);
  return strtod_l(terminated.c_str(), nullptr, cLocale);
}

namespace {

// 10^0 to 10^18, every power of ten a 64-bit word holds.
constexpr auto kPowersOfTenWhole = [] {
  std::array<std::uint64_t, 19> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();
constexpr int kDigits = 15;
constexpr std::uint64_t kLeastDigits = 100'000'000'000'000;     // 10^14
constexpr std::uint64_t kBeyondDigits = 1'000'000'000'000'000;  // 10^15

// A product of two 64-bit numbers in two halves, without a 128-bit type, which 32-bit targets
// lack.
struct Wide {
  std::uint64_t high, low;
};

Wide Multiply(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow32 = 0xFFFFFFFF;
  const std::uint64_t lowLow = (a & kLow32) * (b & kLow32);
  const std::uint64_t lowHigh = (a & kLow32) * (b >> 32);
  const std::uint64_t highLow = (a >> 32) * (b & kLow32);
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kLow32) + (highLow & kLow32);
  return {(a >> 32) * (b >> 32) + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & kLow32)};
}

// mantissa * 2^-shift * 10^power, rounded to the nearest whole number, ties to the even one, as
// the library rounds: exact, since the product has at most 53 + 60 bits. `shift` is 36 to 66 and
// the result below 2^64.
std::uint64_t ScaledAndRounded(std::uint64_t mantissa, int shift, int power) {
  const Wide scaled = Multiply(mantissa, kPowersOfTenWhole[static_cast<std::size_t>(power)]);
  const auto bits = static_cast<unsigned>(shift);
  // The whole part, the bit worth one half and whether any bit below that one is set.
  std::uint64_t whole = 0;
  bool half = false;
  bool below = false;
  if (bits < 64) {
    whole = (scaled.high << (64 - bits)) | (scaled.low >> bits);
    half = ((scaled.low >> (bits - 1)) & 1) != 0;
    below = (scaled.low & ((std::uint64_t{1} << (bits - 1)) - 1)) != 0;
  } else {
    whole = scaled.high >> (bits - 64);
    half = bits == 64 ? (scaled.low >> 63) != 0 : ((scaled.high >> (bits - 65)) & 1) != 0;
    below = bits == 64
                ? (scaled.low << 1) != 0
                : scaled.low != 0 || (scaled.high & ((std::uint64_t{1} << (bits - 65)) - 1)) != 0;
  }
  const bool up = half && (below || (whole & 1) != 0);
  return whole + (up ? 1 : 0);
}

// The `count` digits of `value` (below 10^count), leading zeros too, ending at `end`: two at a
// time, in 32 bits, as one at a time in 64 bits cost most of a speed's formatting.
void PutDigits(std::uint32_t value, int count, char* end) {
  for (; count >= 2; count -= 2, value /= 100) {
    end -= 2;
    std::copy_n(&kDigitPairs[2 * (value % 100)], 2, end);
  }
  if (count != 0) *--end = static_cast<char>('0' + value);
}

// Sixteen bytes from `from` to `to`: a copy of a fixed size is a pair of moves, where one of the
// digits' own length was a library call for every speed.
void CopyBlock(const char* from, char* to) {
  std::memcpy(to, from, kBlockBytes);
}

// Fifteen digits, the first not 0, as a fixed-point text whose first digit stands for
// 10^exponent (-4 to 4), without trailing zeros or a bare ".". Whole blocks are copied, within
// the kGeneralFifteenSize bytes of `out`; the text ends where the digits do.
char* PutFixed(std::uint64_t digits, int exponent, char* out) {
  constexpr std::uint64_t kLowPart = 100'000'000;  // the last eight digits
  char text[2 * kBlockBytes] = {};
  PutDigits(static_cast<std::uint32_t>(digits % kLowPart), 8, text + kDigits);
  PutDigits(static_cast<std::uint32_t>(digits / kLowPart), kDigits - 8, text + kDigits - 8);
  // Up to the last digit that is not 0, the first of them never is.
  const unsigned digitMarks = (1U << kDigits) - 1;
  const auto last =
      static_cast<int>(std::bit_width(~BlockMatches(LoadBlock(text), '0') & digitMarks));
  if (exponent >= 0) {
    const int whole = exponent + 1;
    CopyBlock(text, out);
    if (last <= whole) return out + whole;
    out[whole] = '.';
    CopyBlock(text + whole, out + whole + 1);
    return out + last + 1;
  }
  static constexpr char kLeadingZeros[kBlockBytes] = {'0', '.', '0', '0', '0'};
  CopyBlock(kLeadingZeros, out);
  out += 1 - exponent;
  CopyBlock(text, out);
  return out + last;
}

// The fixed-point form "%.15g" takes for magnitudes from 10^-4 up to 10^5, which is where every
// ground speed lies: the fifteen rounded digits worked out with integers, as the library's own
// conversion cost most of a speed's decoding; and zero, the speed of a receiver at rest. Nothing
// for other values.
std::optional<char*> SmallGeneralFifteen(double value, char* out) {
  static constexpr double kBounds[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5};
  const double magnitude = std::fabs(value);
  if (magnitude == 0) {
    if (std::signbit(value)) *out++ = '-';
    *out++ = '0';
    return out;
  }
  if (!(magnitude >= kBounds[0] && magnitude < kBounds[9])) return std::nullopt;
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = 1075 - static_cast<int>(bits >> 52);  // 36 to 66 in this range
  // The decimal exponent of the rounded value: the bounds as doubles are off by an ulp at most, and
  // a rounding up to the next power of ten moves it, so the digits' count settles it.
  int exponent = -4;
  while (exponent < 4 && magnitude >= kBounds[exponent + 5]) ++exponent;
  std::uint64_t digits = ScaledAndRounded(mantissa, shift, kDigits - 1 - exponent);
  if (digits >= kBeyondDigits || digits < kLeastDigits) {
    exponent += digits >= kBeyondDigits ? 1 : -1;
    if (exponent < -4 || exponent > 4) return std::nullopt;
    digits = ScaledAndRounded(mantissa, shift, kDigits - 1 - exponent);
    if (digits >= kBeyondDigits || digits < kLeastDigits) return std::nullopt;
  }
  if (std::signbit(value)) *out++ = '-';
  return PutFixed(digits, exponent, out);
}

}  // namespace

char* GeneralFifteen(double value, char* out) {
  if (const auto end = SmallGeneralFifteen(value, out)) return *end;
  return std::to_chars(out, out + kGeneralFifteenSize, value, std::chars_format::general, kDigits)
      .ptr;
}

}  // namespace quelmar::text
