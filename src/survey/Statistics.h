#pragma once

#include <optional>
#include <span>
#include <vector>

#include "survey/Geodesy.h"

namespace quelmar::survey {

enum class FixMode { None, TwoD, ThreeD };

// One fix epoch as the receiver reported it. `time` is seconds on the observer's steady clock.
struct Fix {
  double time = 0;
  FixMode mode = FixMode::None;
  Geodetic position;           // height: the altitude the receiver gave (above mean sea level)
  std::optional<double> pdop;  // nothing when the receiver gave none
  int used = 0;                // satellites used
};

// A fix in metres east and north of the mean position.
struct PlanePoint {
  double east = 0;
  double north = 0;
  bool twoD = false;
};

// The statistics of a run of fixes. Epochs without a fix are left out and counted; 2D fixes
// count horizontally but not in the altitude, which they do not measure.
struct Summary {
  int fixes = 0;           // 2D and 3D
  int twoD = 0;            // of those
  int withoutFix = 0;      // left out
  double spanSeconds = 0;  // from the first fix to the last
  Geodetic mean;           // height: the mean altitude of the 3D fixes
  std::vector<PlanePoint> points;
  // Radii about the mean holding at least 50 % and 95 % of the fixes, and twice the root of the
  // summed variances east and north (the deviations taken about the mean, divided by the count).
  double cep50 = 0;
  double cep95 = 0;
  double drms2 = 0;
  std::optional<double> altitudeMean;  // nothing without a 3D fix
  std::optional<double> altitudeDeviation;
  std::optional<double> pdopMedian;
  std::optional<double> usedMedian;
};

Summary Summarise(std::span<const Fix> fixes);

// The radius holding at least `share` (0 to 1] of the distances: the ceil(share * n)-th smallest.
double RadiusHolding(std::vector<double> distances, double share);
std::optional<double> Median(std::vector<double> values);

}  // namespace quelmar::survey
