#pragma once

#include <vector>

#include "Dop.h"
#include "FixLogic.h"
#include "Motion.h"
#include "Sky.h"

namespace quelmar::receiver {

// Everything one fix epoch reports, from which each sentence is written.
struct FixSnapshot {
  double utc = 0;  // seconds since 1970, the epoch's time
  FixMode mode = FixMode::NoFix;
  bool differential = false;  // SBAS corrections applied (GGA quality 2)
  Position position;
  double speedKmh = 0;
  double courseDegrees = 0;
  std::vector<SatelliteView> satellites;  // in view, with `used` set
  Dop dop;
};

// Marks the satellites used in a fix of `mode`: none without fix, the three strongest for 2D,
// every tracked GPS and GLONASS satellite for 3D (SBAS satellites carry corrections, not
// ranges), at most twelve per system.
void MarkUsed(std::vector<SatelliteView>& satellites, FixMode mode);

}  // namespace quelmar::receiver
