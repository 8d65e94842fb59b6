#pragma once

namespace quelmar::survey {

// A position on the WGS-84 ellipsoid: degrees (north and east positive) and metres above it.
struct Geodetic {
  double latitude = 0;
  double longitude = 0;
  double height = 0;
};

// Earth-centred, earth-fixed coordinates in metres.
struct Ecef {
  double x = 0;
  double y = 0;
  double z = 0;
};

// Metres east, north and up in the plane tangent to the ellipsoid at an origin.
struct EastNorthUp {
  double east = 0;
  double north = 0;
  double up = 0;
};

Ecef ToEcef(const Geodetic& position);
// The inverse of ToEcef, to well under a millimetre for any point near the Earth's surface.
Geodetic ToGeodetic(const Ecef& point);

// Where `point` lies seen from `origin`, in `origin`'s local tangent plane.
EastNorthUp LocalOffset(const Geodetic& origin, const Geodetic& point);

}  // namespace quelmar::survey
