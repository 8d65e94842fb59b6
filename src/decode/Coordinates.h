#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelmar::decode {

inline constexpr std::string_view kDegreeSign = "\u00B0";

// Latitude (ddmm.mmmm) and longitude (dddmm.mmmm) fields as the window shows them: hemisphere,
// a space, degrees with the degree sign, minutes, "'", seconds with hundredths and '"'. Every
// step truncates, so 2447.0894 N gives N 24°47'05.36" and 0512.5000 gives 5°12'29.99".
// Written over `text`, whose storage is reused from sentence to sentence.
void FormatLatitude(std::string_view value, std::string_view hemisphere, std::string& text);
void FormatLongitude(std::string_view value, std::string_view hemisphere, std::string& text);

// The same fields as signed decimal degrees, north and east positive: nothing when the value is
// not a decimal number, its minutes reach 60, it lies beyond the pole or the antimeridian, or the
// hemisphere is not the axis's own letter.
std::optional<double> LatitudeDegrees(std::string_view value, std::string_view hemisphere);
std::optional<double> LongitudeDegrees(std::string_view value, std::string_view hemisphere);

}  // namespace quelmar::decode
