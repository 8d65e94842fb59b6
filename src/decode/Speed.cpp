#include "decode/Speed.h"

#include <charconv>

#include "text/NumberText.h"

namespace quelmar::decode {

std::string FormatSpeed(std::string_view value, char unit, char decimalSeparator) {
  std::string text;
  if (unit == 'K') {
    text.assign(value);
  } else {
    char digits[64];
    const double kmh = text::LeadingDouble(value) * 1.852;
    const auto end =
        std::to_chars(digits, digits + sizeof digits, kmh, std::chars_format::general, 15).ptr;
    text.assign(digits, end);
    for (char& c : text) {
      if (c == '.') c = decimalSeparator;
    }
    if (text.size() > 5) text.resize(5);
  }
  text += " km/h";
  return text;
}

}  // namespace quelmar::decode
