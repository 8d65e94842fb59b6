#include "agps/GpsTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "text/Calendar.h"

namespace quelmar::agps {
namespace {

std::int64_t Weekday(std::int64_t dayNumber) {  // Sunday 0; day 0 was a Saturday
  return ((dayNumber + 6) % 7 + 7) % 7;
}

std::string Format(double dateTime, const char* format) {
  const auto seconds = static_cast<std::int64_t>(std::llround(dateTime * kSecondsPerDay));
  const std::int64_t day = seconds / kSecondsPerDay - (seconds % kSecondsPerDay < 0 ? 1 : 0);
  const std::int64_t secondOfDay = seconds - day * kSecondsPerDay;
  const auto civil = text::CivilFromDays(day + text::DaysFromCivil(1899, 12, 30));
  std::tm tm{};
  tm.tm_year = static_cast<int>(civil.year - 1900);
  tm.tm_mon = civil.month - 1;
  tm.tm_mday = civil.day;
  tm.tm_hour = static_cast<int>(secondOfDay / 3600);
  tm.tm_min = static_cast<int>(secondOfDay / 60 % 60);
  tm.tm_sec = static_cast<int>(secondOfDay % 60);
  tm.tm_wday = static_cast<int>(Weekday(day));
  char text[64];
  return std::string(text, std::strftime(text, sizeof text, format, &tm));
}

}  // namespace

std::int64_t DayNumber(int year, int month, int day) {
  return text::DaysFromCivil(year, month, day) - text::DaysFromCivil(1899, 12, 30);
}

double GpsToDateTime(std::int32_t week, double timeOfWeek) {
  return static_cast<double>(week) * 7 + static_cast<double>(kGpsEpochDay) +
         timeOfWeek / kSecondsPerDay;
}

std::int32_t CurrentGpsWeek(const LocalTime& now) {
  const std::int64_t d = DayNumber(now.year, now.month, now.day);
  return static_cast<std::int32_t>((d - kAnchorDay) / 7 + kAnchorWeek);  // truncates toward zero
}

Remaining EpoRemaining(const decode::EpoStatus& status, const LocalTime& now, float zoneHours) {
  const std::int32_t week = CurrentGpsWeek(now);
  // The data's span from its first to its last set; a later week adds exactly one week.
  const float span =
      status.lastWeek > status.firstWeek
          ? static_cast<float>(
                (kSecondsPerWeek - double{status.firstTow} + double{status.lastTow}) /
                kSecondsPerDay)
          : static_cast<float>((double{status.lastTow} - double{status.firstTow}) / kSecondsPerDay);
  if (status.lastWeek < week) return {};

  // Now as UTC, in days from the Sunday that begins the local week (GPS time taken as UTC).
  const auto weekday = static_cast<float>(Weekday(DayNumber(now.year, now.month, now.day)));
  const auto timeOfDay = static_cast<float>(
      (now.hour * 3600000.0 + now.minute * 60000.0 + now.second * 1000.0 + now.millisecond) /
      86400000.0);
  const double utcNow = double{weekday} + double{timeOfDay} - double{zoneHours} / 24;
  const double firstSet = double{status.firstTow} / kSecondsPerDay;
  const double elapsed = status.firstWeek == week ? utcNow - firstSet : utcNow + 7 - firstSet;
  const auto remaining = static_cast<float>(double{span} - elapsed);

  const auto days = static_cast<int>(std::trunc(remaining));
  const auto hours = static_cast<int>(std::trunc((double{remaining} - days) * 24));
  return {days < 0 ? 0 : days, hours < 0 ? 0 : hours};
}

std::string ShortDate(double dateTime) {
  return Format(dateTime, "%x");
}
std::string LongTime(double dateTime) {
  return Format(dateTime, "%X");
}

LocalTime SystemLocalTime() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto millisecond =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec,
          static_cast<int>(millisecond)};
}

}  // namespace quelmar::agps
