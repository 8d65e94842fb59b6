#include "decode/Coordinates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "text/NumberText.h"

namespace quelmar::decode {
namespace {

// At least two digits; the fields below are never negative.
char* PutTwoDigits(char* out, std::int64_t n) {
  if (n >= 0 && n < 100) {
    *out++ = static_cast<char>('0' + n / 10);
    *out++ = static_cast<char>('0' + n % 10);
    return out;
  }
  return std::to_chars(out, out + 20, n).ptr;
}

std::int64_t Whole(double v) {
  return static_cast<std::int64_t>(std::trunc(v));
}

// `degreeDigits`: where the degree sign goes, after the degrees' second (latitude) or third
// (longitude) character.
void FormatCoordinate(std::string_view value, std::string_view hemisphere, std::size_t degreeDigits,
                      std::string& text) {
  double v = text::ParseDecimal(value).value_or(0.0);
  const std::int64_t a = Whole(v) / 100;
  v = (v - 100.0 * static_cast<double>(a)) * (1.0 / 60.0) + static_cast<double>(a);
  const std::int64_t degrees = Whole(v);
  const std::int64_t minutes = Whole((v - static_cast<double>(degrees)) * 60.0);
  double w = (v - std::trunc(v)) * 60.0;
  w = (w - std::trunc(w)) * 60.0;
  const std::int64_t seconds = Whole(w);
  const std::int64_t hundredths = Whole((w - static_cast<double>(seconds)) * 100.0);

  // Degrees, degree sign, minutes, "'", seconds, ".", hundredths, '"': at most 20 + 2 + 4 * 20
  // + 3 characters.
  char buffer[112];
  char digits[24];
  char* const digitsEnd = std::to_chars(digits, digits + sizeof digits, degrees).ptr;
  const std::size_t sign = std::min(degreeDigits, static_cast<std::size_t>(digitsEnd - digits));
  char* out = std::copy(digits, digits + sign, buffer);
  out = std::copy(kDegreeSign.begin(), kDegreeSign.end(), out);
  out = std::copy(digits + sign, digitsEnd, out);
  out = PutTwoDigits(out, minutes);
  *out++ = '\'';
  out = PutTwoDigits(out, seconds);
  *out++ = '.';
  out = PutTwoDigits(out, hundredths);
  *out++ = '"';

  // One write over the text's own storage, which the previous sentence's text already sized.
  const auto size = static_cast<std::size_t>(out - buffer);
  text.resize(hemisphere.size() + 1 + size);
  char* at = std::copy(hemisphere.begin(), hemisphere.end(), text.data());
  *at++ = ' ';
  std::copy(buffer, out, at);
}

}  // namespace

void FormatLatitude(std::string_view value, std::string_view hemisphere, std::string& text) {
  FormatCoordinate(value, hemisphere, 2, text);
}

void FormatLongitude(std::string_view value, std::string_view hemisphere, std::string& text) {
  FormatCoordinate(value, hemisphere, 3, text);
}

namespace {

// A coordinate as receivers send it, digits with at most one "." and at most 15 digits, read in
// one pass; nothing for any other text. It gives what FieldNumber gives, digits / 10^places with
// both exact doubles, without the general reading's sign, exponent and end checks, which cost
// the survey about half of its reading of every GGA.
std::optional<double> PlainCoordinate(std::string_view value) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  constexpr std::size_t kMostDigits = 15;
  const std::size_t none = value.size();
  std::size_t point = none;
  std::uint64_t digits = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto digit = static_cast<unsigned char>(value[i] - '0');
    if (digit < 10) {
      digits = digits * 10 + digit;
    } else if (value[i] == '.' && point == none) {
      point = i;
    } else {
      return std::nullopt;
    }
  }
  const std::size_t places = point == none ? 0 : value.size() - point - 1;
  const std::size_t count = value.size() - (point == none ? 0 : 1);
  if (count == 0 || count > kMostDigits) return std::nullopt;
  return static_cast<double>(digits) / kPowersOfTen[places];
}

std::optional<double> SignedDegrees(std::string_view value, std::string_view hemisphere,
                                    char positive, char negative, double most) {
  auto number = PlainCoordinate(value);
  if (!number) number = text::FieldNumber(value);
  if (!number || *number < 0 || hemisphere.size() != 1) return std::nullopt;
  const double degrees = std::floor(*number / 100);
  const double minutes = *number - degrees * 100;
  const double result = degrees + minutes / 60;
  if (minutes >= 60 || result > most) return std::nullopt;
  if (hemisphere[0] == positive) return result;
  if (hemisphere[0] == negative) return -result;
  return std::nullopt;
}

}  // namespace

std::optional<double> LatitudeDegrees(std::string_view value, std::string_view hemisphere) {
  return SignedDegrees(value, hemisphere, 'N', 'S', 90);
}

std::optional<double> LongitudeDegrees(std::string_view value, std::string_view hemisphere) {
  return SignedDegrees(value, hemisphere, 'E', 'W', 180);
}

}  // namespace quelmar::decode
