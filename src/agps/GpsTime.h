#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "decode/ReplyDecoder.h"

namespace quelmar::agps {

inline constexpr std::int32_t kSecondsPerWeek = 604800;
inline constexpr std::int32_t kSecondsPerDay = 86400;
inline constexpr std::int64_t kGpsEpochDay = 29226;  // 1980-01-06, first day of GPS week 0
inline constexpr std::int64_t kAnchorDay = 39775;    // 2008-11-23, first day of GPS week 1507
inline constexpr std::int32_t kAnchorWeek = 1507;

// The computer's local calendar date and time of day, as its clock and zone give them.
struct LocalTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

using LocalClock = std::function<LocalTime()>;

// The computer's local date and time now, daylight saving included, as its zone gives them.
LocalTime SystemLocalTime();

struct Remaining {
  int days = 0;
  int hours = 0;
};

// Date-times count days from 1899-12-30 (day 0); the fraction is the time of day.
double GpsToDateTime(std::int32_t week, double timeOfWeek);
std::int64_t DayNumber(int year, int month, int day);

// The GPS week of the local calendar date, the time of day dropped.
std::int32_t CurrentGpsWeek(const LocalTime& now);

// How long the receiver's stored data stays valid: from now until the start of its last set.
// `zoneHours`: the host's standard-time offset east of UTC, no daylight saving.
Remaining EpoRemaining(const decode::EpoStatus& status, const LocalTime& now, float zoneHours);

// A date-time as the user's short date and long time formats write them (the C library's
// locale: "%x" and "%X").
std::string ShortDate(double dateTime);
std::string LongTime(double dateTime);

}  // namespace quelmar::agps
