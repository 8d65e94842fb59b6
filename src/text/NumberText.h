#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quelmar::text {

// The two digits of each number below 100, side by side: numbers are written two digits at once.
inline constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// `value` in decimal at `out`, as std::to_chars writes it, with room for 20 characters; returns
// where it ends. Inline, and up to three digits (degrees, dB-Hz) written in place, the last two at
// once: the library's conversion cost about 50 instructions a number.
inline char* PutInteger(char* out, std::int64_t value) {
  if (value < 0 || value > 999) return std::to_chars(out, out + 20, value).ptr;
  const auto digits = static_cast<std::size_t>(value);
  if (digits < 10) {
    *out = static_cast<char>('0' + digits);
    return out + 1;
  }
  if (digits >= 100) *out++ = static_cast<char>('0' + digits / 100);
  return std::copy_n(&kDigitPairs[2 * (digits % 100)], 2, out);
}

// The integer at the start of a text as the C conversions ("%d", atol) read it: white space,
// an optional sign, then decimal digits up to the first other character. Nothing when no digit
// follows. Values beyond 64 bits saturate instead of overflowing.
std::optional<std::int64_t> ScanInteger(std::string_view text);

// ScanInteger, with 0 for a text that holds no number (atol's reading). Inline for the usual
// field, a few digits and nothing before them, which the decoders read by the dozen a sentence.
inline std::int64_t LeadingInteger(std::string_view text) {
  constexpr std::size_t kSafeDigits = 18;
  const auto digit = [&](std::size_t i) { return static_cast<unsigned char>(text[i] - '0') < 10; };
  std::int64_t value = 0;
  std::size_t i = 0;
  for (; i < text.size() && i < kSafeDigits && digit(i); ++i) value = value * 10 + (text[i] - '0');
  if (i > 0 && (i == text.size() || !digit(i))) return value;
  if (text.empty()) return 0;
  return ScanInteger(text).value_or(0);
}

// The same reading after a fixed prefix ("Com%d", "PMTK%d,"): nothing unless the text begins with
// exactly `prefix` and a number follows it.
std::optional<std::int64_t> ScanIntegerAfter(std::string_view text, std::string_view prefix);

// A text that is exactly a 32-bit decimal integer, with an optional sign; nothing otherwise.
std::optional<std::int32_t> WholeNumber(std::string_view text);

// Digits and at most one ".", not starting with "."; the empty text counts as a number.
bool IsDecimalNumber(std::string_view text);

// The receiver's coordinate reading. The part before the "." is taken as a 32-bit integer and the
// digits after it are added by place value; a text without "." gives 0. Nothing for a text
// IsDecimalNumber rejects and for a whole part that does not fit 32 bits.
std::optional<double> ParseDecimal(std::string_view text);

// A field that is a decimal number ("-12.5", "408"), as a number: no "+", exponent, "inf" or
// "nan", nothing before or after it. Nothing for an empty field or anything else.
std::optional<double> FieldNumber(std::string_view field);

// Room for any text GeneralFifteen writes.
inline constexpr std::size_t kGeneralFifteenSize = 32;

// `value` as std::to_chars writes it in general format with 15 significant digits (printf's
// "%.15g" in the C locale), into `out`, which has kGeneralFifteenSize bytes; returns its end.
char* GeneralFifteen(double value, char* out);

// The number at the start of a text as strtod reads it in the C locale (white space, sign,
// decimal digits with an optional "." and exponent, "inf", "nan"); 0 when there is none.
double LeadingDouble(std::string_view text);

}  // namespace quelmar::text
