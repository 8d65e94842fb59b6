// The number reading of a speed field against strtod itself: LeadingDouble reads the plain
// decimal forms without it, and must give the very same double, bit for bit, for every text.
#include <bit>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <locale.h>

#include "text/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double expected = strtod_l(text.c_str(), nullptr, cLocale);
  const double got = quelmar::text::LeadingDouble(text);
  // NaN payloads are strtod's too, so the bits are compared, not the values.
  if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(expected)) std::abort();
  return 0;
}
