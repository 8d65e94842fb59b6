#pragma once

#include <cstdint>

namespace quelmar::receiver {

// GPS time as the receiver keeps it: seconds since 1980-01-06 00:00, ahead of UTC by the leap
// seconds announced since then.
inline constexpr double kGpsEpochUnix = 315964800.0;
inline constexpr int kLeapSeconds = 18;
inline constexpr int kHoursPerWeek = 168;

double GpsSecondsFromUtc(double unixUtc);
// Whole hours since the GPS epoch.
std::int64_t GpsHourFromUtc(double unixUtc);

struct WeekTow {
  std::int64_t week;
  std::int64_t tow;  // seconds into the week
};
WeekTow WeekTowFromGpsHour(std::int64_t gpsHour);

}  // namespace quelmar::receiver
