#pragma once

#include <vector>

#include "Sky.h"

namespace quelmar::receiver {

struct Dop {
  double pdop = 99.99;
  double hdop = 99.99;
  double vdop = 99.99;
};

// Dilution of precision of the satellites marked used, from their elevations and azimuths: the
// usual (HᵀH)⁻¹ of the least-squares position. With `twoDimensional`, altitude is held and only
// east, north and the clock are solved for, and VDOP is 1. 99.99 where the geometry
// cannot give a solution.
Dop DilutionOfPrecision(const std::vector<SatelliteView>& satellites, bool twoDimensional);

}  // namespace quelmar::receiver
