/*
 * Turns a run of fixes and the recorded history into CSV text, with times counted from the first
 * entry. The fixes are summarised before any row is written, as the offsets east and north need
 * the mean of the whole run. Fractional values go through one formatter, which yields empty text
 * for what it cannot write, so a row keeps its columns.
 */
#include "survey/Export.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace quelmar::survey {
namespace {

std::string Optional(std::optional<double> value, int decimals) {
  return value ? Decimal(*value, decimals) : std::string();
}

const char* ModeName(FixMode mode) {
  switch (mode) {
    case FixMode::ThreeD:
      return "3D";
    case FixMode::TwoD:
      return "2D";
    case FixMode::None:
      break;
  }
  return "none";
}

}  // namespace

std::string Decimal(double value, int decimals) {
  if (!std::isfinite(value)) return {};
  std::array<char, 64> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                 std::chars_format::fixed, decimals);
  // A value too long for the 64 characters, such as 1e70 in fixed notation, gives empty text, as
  // infinity and NaN do.
  return end.ec == std::errc{} ? std::string(digits.data(), end.ptr) : std::string();
}

std::string FixesCsv(std::span<const Fix> fixes) {
  const Summary summary = Summarise(fixes);
  std::string csv = "time_s,mode,latitude,longitude,altitude_m,east_m,north_m,pdop,used\n";
  const double start = fixes.empty() ? 0 : fixes.front().time;
  std::size_t point = 0;
  for (const Fix& fix : fixes) {
    const bool fixed = fix.mode != FixMode::None;
    // The summary has no point for an epoch without a fix, so the index advances on fixed rows
    // alone: modes 3D, none, 2D take point 0, nothing, point 1.
    const PlanePoint* p = fixed ? &summary.points[point++] : nullptr;
    csv += Decimal(fix.time - start, 3) + ',' + ModeName(fix.mode) + ',' +
           (fixed ? Decimal(fix.position.latitude, 8) + ',' + Decimal(fix.position.longitude, 8)
                  : std::string(",")) +
           ',' + (fix.mode == FixMode::ThreeD ? Decimal(fix.position.height, 2) : "") + ',' +
           (p ? Decimal(p->east, 3) + ',' + Decimal(p->north, 3) : std::string(",")) + ',' +
           Optional(fix.pdop, 2) + ',' + std::to_string(fix.used) + '\n';
  }
  return csv;
}

std::string HistoryCsv(const History& history) {
  std::string csv = "time_s,used,in_view,pdop,mean_snr_used\n";
  const auto& samples = history.Samples();
  const double start = samples.empty() ? 0 : samples.front().time;
  for (const Sample& s : samples) {
    csv += Decimal(s.time - start, 3) + ',' + std::to_string(s.used) + ',' +
           std::to_string(s.inView) + ',' + Optional(s.pdop, 2) + ',' + Optional(s.meanSnrUsed, 1) +
           '\n';
  }
  return csv;
}

}  // namespace quelmar::survey
