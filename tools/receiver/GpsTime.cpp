#include "GpsTime.h"

#include <cmath>

namespace quelmar::receiver {

double GpsSecondsFromUtc(double unixUtc) {
  return unixUtc - kGpsEpochUnix + kLeapSeconds;
}

std::int64_t GpsHourFromUtc(double unixUtc) {
  return static_cast<std::int64_t>(std::floor(GpsSecondsFromUtc(unixUtc) / 3600.0));
}

WeekTow WeekTowFromGpsHour(std::int64_t gpsHour) {
  return {gpsHour / kHoursPerWeek, (gpsHour % kHoursPerWeek) * 3600};
}

}  // namespace quelmar::receiver
