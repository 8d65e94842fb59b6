#pragma once

#include <cstdint>

namespace quelmar::text {

// Division rounding toward negative infinity, for day and second counts before an epoch.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Civil calendar arithmetic on days since 1970-01-01 (proleptic Gregorian).
struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
CivilDate CivilFromDays(std::int64_t days);

}  // namespace quelmar::text
