#include "decode/Coordinates.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "text/NumberText.h"

namespace quelmar::decode {
namespace {

void AppendTwoDigits(std::string& out, std::int64_t n) {
  if (n >= 0 && n < 10) out += '0';
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

std::int64_t Whole(double v) {
  return static_cast<std::int64_t>(std::trunc(v));
}

// `degreeDigits`: where the degree sign goes, after the degrees' second (latitude) or third
// (longitude) character.
std::string FormatCoordinate(std::string_view value, std::string_view hemisphere,
                             std::size_t degreeDigits) {
  double v = text::IsDecimalNumber(value) ? text::ParseDecimal(value).value_or(0.0) : 0.0;
  const std::int64_t a = Whole(v) / 100;
  v = (v - 100.0 * static_cast<double>(a)) * (1.0 / 60.0) + static_cast<double>(a);
  const std::int64_t degrees = Whole(v);
  const std::int64_t minutes = Whole((v - static_cast<double>(degrees)) * 60.0);

  char digits[24];
  std::string s(digits, std::to_chars(digits, digits + sizeof digits, degrees).ptr);
  s.insert(std::min(degreeDigits, s.size()), kDegreeSign);
  AppendTwoDigits(s, minutes);
  s += '\'';

  double w = (v - std::trunc(v)) * 60.0;
  w = (w - std::trunc(w)) * 60.0;
  const std::int64_t seconds = Whole(w);
  AppendTwoDigits(s, seconds);
  s += '.';
  const std::int64_t hundredths = Whole((w - static_cast<double>(seconds)) * 100.0);

  std::string text(hemisphere);
  text += ' ';
  text += s;
  AppendTwoDigits(text, hundredths);
  text += '"';
  return text;
}

}  // namespace

std::string FormatLatitude(std::string_view value, std::string_view hemisphere) {
  return FormatCoordinate(value, hemisphere, 2);
}

std::string FormatLongitude(std::string_view value, std::string_view hemisphere) {
  return FormatCoordinate(value, hemisphere, 3);
}

}  // namespace quelmar::decode
