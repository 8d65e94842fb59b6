#include "decode/DateTime.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <optional>
#include <string>

#include "text/Calendar.h"

namespace quelmar::decode {
namespace {

using text::CivilDate;
using text::FloorDiv;

std::optional<int> TwoDigits(std::string_view text, std::size_t at) {
  const char hi = text[at];
  const char lo = text[at + 1];
  if (hi < '0' || hi > '9' || lo < '0' || lo > '9') return std::nullopt;
  return (hi - '0') * 10 + (lo - '0');
}

char* PutTwo(char* out, std::int64_t n) {
  *out++ = static_cast<char>('0' + n / 10);
  *out++ = static_cast<char>('0' + n % 10);
  return out;
}

// Over the text's own storage, which the previous sentence's text already sized: the two texts
// are made for every RMC.
void Assign(const char* from, const char* to, std::string& text) {
  text.resize(static_cast<std::size_t>(to - from));
  std::copy(from, to, text.data());
}

// "%4d/%02d/%02d".
void FormatDate(const CivilDate& date, std::string& text) {
  char year[24];
  const char* const yearEnd = std::to_chars(year, year + sizeof year, date.year).ptr;
  char buffer[32];
  char* out = std::fill_n(buffer, std::max<std::ptrdiff_t>(0, 4 - (yearEnd - year)), ' ');
  out = std::copy(static_cast<const char*>(year), yearEnd, out);
  *out++ = '/';
  out = PutTwo(out, date.month);
  *out++ = '/';
  out = PutTwo(out, date.day);
  Assign(buffer, out, text);
}

// "%02d:%02d:%02d"
void FormatTime(std::int64_t secondOfDay, std::string& text) {
  char buffer[8];
  char* out = PutTwo(buffer, secondOfDay / 3600);
  *out++ = ':';
  out = PutTwo(out, secondOfDay / 60 % 60);
  *out++ = ':';
  out = PutTwo(out, secondOfDay % 60);
  Assign(buffer, out, text);
}

}  // namespace

void LocalStandardDateTime(std::string_view time, std::string_view date,
                           std::chrono::seconds standardOffset, std::string& dateText,
                           std::int64_t& dateDay, std::string& timeText) {
  if (time.size() < 6 || date.size() < 6) return;
  const auto day = TwoDigits(date, 0), month = TwoDigits(date, 2), yy = TwoDigits(date, 4);
  const auto hour = TwoDigits(time, 0), minute = TwoDigits(time, 2), second = TwoDigits(time, 4);
  if (!day || !month || !yy || !hour || !minute || !second) return;

  // Month and day outside their ranges carry over the way the C library's mktime normalises them.
  const std::int64_t year = *yy > 38 ? 2030 : 2000 + *yy;
  const std::int64_t monthIndex = *month - 1;
  const std::int64_t firstOfMonth =
      text::DaysFromCivil(year + FloorDiv(monthIndex, 12),
                          static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1, 1);
  const std::int64_t utcSeconds =
      (firstOfMonth + *day - 1) * 86400 + *hour * 3600 + *minute * 60 + *second;
  const std::int64_t local = utcSeconds + standardOffset.count();
  const std::int64_t localDays = FloorDiv(local, 86400);
  const std::int64_t secondOfDay = local - localDays * 86400;
  // A receiver sends about one RMC a second, and the day changes once in 86400 of them.
  if (localDays != dateDay) {
    FormatDate(text::CivilFromDays(localDays), dateText);
    dateDay = localDays;
  }
  FormatTime(secondOfDay, timeText);
}

std::chrono::seconds HostStandardOffset() {
  tzset();
  // `timezone` is the standard time's offset west of UTC, whatever today's daylight saving is.
  return std::chrono::seconds(-timezone);
}

}  // namespace quelmar::decode
