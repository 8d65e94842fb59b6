/*
 * Turns a coordinate field, whole degrees times 100 plus minutes, into a display text or into
 * signed decimal degrees. The two ways treat bad input differently: FormatCoordinate puts 0 for a
 * value it cannot read and carries excess minutes over, while SignedDegrees returns nothing for
 * either. The public functions only add what sets the axes apart: the degree sign's place, or the
 * hemisphere letters and the largest angle.
 */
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
  // Values from 100 up keep all their digits; the caller's buffer allows 20 characters for each
  // number.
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
  // Through decimal degrees and back, so minutes of 75 carry over: 2475 becomes about 25.25. The
  // detour also shapes the last digits: 12.5 minutes come back slightly under, as 29.99 seconds,
  // where splitting the field directly would give 30.00.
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
  // Degrees are written without leading zeros, so the sign's place is capped at their length: 5
  // degrees give "5°" on either axis.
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
  // The hemisphere must not be a view into `text`, which is resized and overwritten here. An empty
  // hemisphere leaves the space in front.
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

std::optional<double> SignedDegrees(std::string_view value, std::string_view hemisphere,
                                    char positive, char negative, double most) {
  const auto number = text::FieldNumber(value);
  // The sign comes from the hemisphere alone, so a negative number is refused.
  if (!number || *number < 0 || hemisphere.size() != 1) return std::nullopt;
  // 2447.0894 splits into 24 degrees and 47.0894 minutes, about 24.78482 degrees.
  const double degrees = std::floor(*number / 100);
  const double minutes = *number - degrees * 100;
  const double result = degrees + minutes / 60;
  // The limit itself is allowed: 9000 N gives 90, while 9001 N gives nothing.
  if (minutes >= 60 || result > most) return std::nullopt;
  if (hemisphere[0] == positive) return result;
  if (hemisphere[0] == negative) return -result;
  // A lower-case letter or one of the other axis ends up here.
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
