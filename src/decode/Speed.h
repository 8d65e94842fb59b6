#pragma once

#include <string>
#include <string_view>

namespace quelmar::decode {

// Ground speed in km/h. Unit 'K': the field as received. Unit 'N' (knots): the field times 1.852
// in general format (at most 15 significant digits), cut to 5 characters. Both end in " km/h".
std::string FormatSpeed(std::string_view value, char unit, char decimalSeparator = '.');

}  // namespace quelmar::decode
