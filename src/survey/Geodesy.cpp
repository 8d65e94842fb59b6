/*
 * Converts between geodetic and earth-centred coordinates and expresses one position as metres
 * east, north and up of another. The forward conversion is in closed form; the way back iterates,
 * as latitude and height depend on each other. The local offset takes both points through the
 * forward conversion and rotates their difference into the origin's axes. Angles are degrees at
 * the interface and radians inside.
 */
#include "survey/Geodesy.h"

#include <cmath>
#include <numbers>

namespace quelmar::survey {
namespace {

constexpr double kSemiMajor = 6378137.0;
constexpr double kFlattening = 1 / 298.257223563;
constexpr double kEccentricity2 = kFlattening * (2 - kFlattening);
constexpr double kRadian = std::numbers::pi / 180;

// The radius of curvature in the prime vertical at a latitude's sine.
double PrimeVerticalRadius(double sinLatitude) {
  return kSemiMajor / std::sqrt(1 - kEccentricity2 * sinLatitude * sinLatitude);
}

}  // namespace

Ecef ToEcef(const Geodetic& position) {
  const double phi = position.latitude * kRadian;
  const double lambda = position.longitude * kRadian;
  const double n = PrimeVerticalRadius(std::sin(phi));
  const double r = (n + position.height) * std::cos(phi);
  return {r * std::cos(lambda), r * std::sin(lambda),
          (n * (1 - kEccentricity2) + position.height) * std::sin(phi)};
}

Geodetic ToGeodetic(const Ecef& point) {
  const double p = std::hypot(point.x, point.y);
  // Fixed-point iteration on the latitude: each step gains about three digits near the surface.
  double phi = std::atan2(point.z, p * (1 - kEccentricity2));
  double height = 0;
  for (int step = 0; step < 6; ++step) {
    const double sinPhi = std::sin(phi);
    const double n = PrimeVerticalRadius(sinPhi);
    // On the polar axis p and cos(phi) both go to zero and their quotient is useless, so there the
    // height is taken along z, less the polar radius n * (1 - kEccentricity2).
    height = p > 1e-9 ? p / std::cos(phi) - n : std::abs(point.z) - n * (1 - kEccentricity2);
    // At height 0 the factor n / (n + height) is 1, which is the starting estimate above.
    phi = std::atan2(point.z, p * (1 - kEccentricity2 * n / (n + height)));
  }
  return {phi / kRadian, std::atan2(point.y, point.x) / kRadian, height};
}

EastNorthUp LocalOffset(const Geodetic& origin, const Geodetic& point) {
  const Ecef o = ToEcef(origin);
  const Ecef q = ToEcef(point);
  const double dx = q.x - o.x, dy = q.y - o.y, dz = q.z - o.z;
  const double phi = origin.latitude * kRadian, lambda = origin.longitude * kRadian;
  const double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
  // The rows are the origin's east, north and up axes: at latitude 0, longitude 0 they give dy, dz
  // and dx.
  return {-sinLambda * dx + cosLambda * dy,
          -sinPhi * cosLambda * dx - sinPhi * sinLambda * dy + cosPhi * dz,
          cosPhi * cosLambda * dx + cosPhi * sinLambda * dy + sinPhi * dz};
}

}  // namespace quelmar::survey
