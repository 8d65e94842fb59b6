#pragma once

#include <optional>
#include <string>

#include "decode/Dispatcher.h"
#include "decode/FieldTable.h"
#include "decode/SkyCycles.h"
#include "decode/UsedSatellites.h"

namespace quelmar::ctl {

// The latest fix as numbers in SI units, from the sentences as they come; what the receiver has
// not said stays unknown, and a position is forgotten when the fix is lost.
struct FixValues {
  std::optional<std::string> utc;  // ISO 8601, "2026-12-21T10:04:05.000Z"
  std::optional<double> latitude;  // signed decimal degrees, north and east positive
  std::optional<double> longitude;
  std::optional<double> altitude;   // metres above mean sea level
  std::optional<double> speed;      // metres per second
  std::optional<std::string> mode;  // "No Fix", "2D", "3D"
  std::optional<double> pdop;
  std::optional<int> used;
  std::optional<int> inView;

  // Takes what a sentence of kind `kind`, split into `fields`, says about the fix.
  void Take(decode::SentenceKind kind, const decode::FieldTable& fields);
  // The fix was printed: the next GSA begins the next one.
  void Printed() { mode.reset(); }
};

// watch --json: the fix, with `line` as its text; the sky after a GSV cycle.
std::string FixJson(const FixValues& fix, const std::string& line);
std::string SkyJson(const decode::ShownSky& sky, const decode::UsedSatellites& used);

}  // namespace quelmar::ctl
