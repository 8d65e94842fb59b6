// The reading and the writing of a speed field against the library's own: LeadingDouble reads the
// plain decimal forms without strtod, and must give the very same double, bit for bit, for every
// text; GeneralFifteen writes the speed's digits without to_chars, and must give the very same
// text, for the speed in knots times 1.852 and for the first eight bytes taken as a double; and
// FieldNumber, which reads plain fields in one pass, must give the library's reading of a field.
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <locale.h>

#include "text/NumberText.h"

namespace {

void CheckGeneralFifteen(double value) {
  using quelmar::text::kGeneralFifteenSize;
  char expected[kGeneralFifteenSize];
  const char* expectedEnd =
      std::to_chars(expected, expected + sizeof expected, value, std::chars_format::general, 15)
          .ptr;
  char got[kGeneralFifteenSize];
  const char* gotEnd = quelmar::text::GeneralFifteen(value, got);
  if (std::string_view(got, gotEnd - got) != std::string_view(expected, expectedEnd - expected))
    std::abort();
}

// FieldNumber against the library's reading of a whole field: no sign "+", white space, exponent,
// "inf" or "nan", and every byte read.
void CheckFieldNumber(std::string_view field) {
  std::optional<double> expected;
  double value = 0;
  const char* last = field.data() + field.size();
  if (!field.empty() && field.front() != '+' && field.front() != ' ' &&
      (field.front() < '\t' || field.front() > '\r') &&
      field.find_first_of("eEnN") == std::string_view::npos) {
    const auto [stop, error] = std::from_chars(field.data(), last, value);
    if (error == std::errc() && stop == last && std::isfinite(value)) expected = value;
  }
  const auto got = quelmar::text::FieldNumber(field);
  if (got.has_value() != expected.has_value()) std::abort();
  if (got && std::bit_cast<std::uint64_t>(*got) != std::bit_cast<std::uint64_t>(*expected))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double expected = strtod_l(text.c_str(), nullptr, cLocale);
  const double got = quelmar::text::LeadingDouble(text);
  // NaN payloads are strtod's too, so the bits are compared, not the values.
  if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(expected)) std::abort();
  CheckGeneralFifteen(expected * 1.852);
  CheckFieldNumber(text);
  if (size >= sizeof(double)) {
    double bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    CheckGeneralFifteen(bits);
  }
  return 0;
}
