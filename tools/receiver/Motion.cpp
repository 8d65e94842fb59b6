#include "Motion.h"

#include <cmath>

namespace quelmar::receiver {
namespace {

constexpr double kEarthRadius = 6371000.0;
constexpr double kDegree = 3.141592653589793 / 180.0;

double WrapLongitude(double longitude) {
  const double wrapped = std::fmod(longitude + 180.0, 360.0);
  return (wrapped < 0 ? wrapped + 360.0 : wrapped) - 180.0;
}

}  // namespace

Position PositionAfter(const Course& course, double seconds) {
  const double distance = course.speedKmh / 3.6 * seconds;
  const double heading = course.headingDegrees * kDegree;
  return Displaced(course.start, distance * std::sin(heading), distance * std::cos(heading));
}

Position Displaced(Position p, double eastMetres, double northMetres) {
  p.latitude += northMetres / kEarthRadius / kDegree;
  p.latitude = std::fmax(-89.9, std::fmin(89.9, p.latitude));
  const double parallel = std::cos(p.latitude * kDegree) * kEarthRadius;
  p.longitude = WrapLongitude(p.longitude + eastMetres / parallel / kDegree);
  return p;
}

}  // namespace quelmar::receiver
