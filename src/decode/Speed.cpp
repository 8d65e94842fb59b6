#include "decode/Speed.h"

#include <algorithm>

#include "text/NumberText.h"

namespace quelmar::decode {

namespace {
constexpr std::string_view kUnit = " km/h";
}  // namespace

std::string FormatSpeed(std::string_view value, char unit, char decimalSeparator) {
  if (unit == 'K') return std::string(value).append(kUnit);
  // Made in place, so the text is built once, within the string's own short storage.
  char text[text::kGeneralFifteenSize + kUnit.size()];
  char* end = text::GeneralFifteen(text::LeadingDouble(value) * 1.852, text);
  end = std::min(end, text + 5);
  std::replace(text, end, '.', decimalSeparator);
  end = std::copy(kUnit.begin(), kUnit.end(), end);
  return std::string(text, end);
}

}  // namespace quelmar::decode
