#include "decode/DateTime.h"

#include <ctime>
#include <string>

namespace quelmar::decode {
namespace {

std::optional<int> TwoDigits(std::string_view text, std::size_t at) {
  const char hi = text[at];
  const char lo = text[at + 1];
  if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return std::nullopt;
  return (hi - '0') * 10 + (lo - '0');
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

void AppendTwo(std::string& out, std::int64_t n) {
  out += static_cast<char>('0' + n / 10);
  out += static_cast<char>('0' + n % 10);
}

// "%4d/%02d/%02d".
std::string FormatDate(const CivilDate& date) {
  std::string text = std::to_string(date.year);
  if (text.size() < 4) text.insert(0, 4 - text.size(), ' ');
  text += '/';
  AppendTwo(text, date.month);
  text += '/';
  AppendTwo(text, date.day);
  return text;
}

// "%02d:%02d:%02d"
std::string FormatTime(std::int64_t secondOfDay) {
  std::string text;
  AppendTwo(text, secondOfDay / 3600);
  text += ':';
  AppendTwo(text, secondOfDay / 60 % 60);
  text += ':';
  AppendTwo(text, secondOfDay % 60);
  return text;
}

}  // namespace

std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2;
  const std::int64_t era = FloorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CivilDate CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = FloorDiv(days, 146097);
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yearOfEra + era * 400 + (month <= 2), month, day};
}

std::optional<DateTimeText> LocalStandardDateTime(std::string_view time, std::string_view date,
                                                  std::chrono::seconds standardOffset) {
  if (time.size() < 6 || date.size() < 6) return std::nullopt;
  const auto day = TwoDigits(date, 0), month = TwoDigits(date, 2), yy = TwoDigits(date, 4);
  const auto hour = TwoDigits(time, 0), minute = TwoDigits(time, 2), second = TwoDigits(time, 4);
  if (!day || !month || !yy || !hour || !minute || !second) return std::nullopt;

  // Month and day outside their ranges carry over the way the C library's mktime normalises them.
  const std::int64_t year = *yy > 38 ? 2030 : 2000 + *yy;
  const std::int64_t monthIndex = *month - 1;
  const std::int64_t firstOfMonth =
      DaysFromCivil(year + FloorDiv(monthIndex, 12),
                    static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1, 1);
  const std::int64_t utcSeconds =
      (firstOfMonth + *day - 1) * 86400 + *hour * 3600 + *minute * 60 + *second;
  const std::int64_t local = utcSeconds + standardOffset.count();
  const std::int64_t localDays = FloorDiv(local, 86400);
  const std::int64_t secondOfDay = local - localDays * 86400;
  const CivilDate civil = CivilFromDays(localDays);

  return DateTimeText{FormatDate(civil), FormatTime(secondOfDay)};
}

std::chrono::seconds HostStandardOffset() {
  tzset();
  // `timezone` is the standard time's offset west of UTC, whatever today's daylight saving is.
  return std::chrono::seconds(-timezone);
}

}  // namespace quelmar::decode
