#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace quelmar::decode {

// The RMC time (hhmmss.sss) and date (ddmmyy), taken as UTC, moved by the host's standard-time
// offset (east positive; daylight saving is never added). A two-digit year above 38 is taken as
// 2030. Out-of-range parts carry over as a calendar does (day 32 of January is 1 February).
// Written over `dateText` ("%4d/%02d/%02d") and `timeText` ("%02d:%02d:%02d"), whose storage is
// reused from sentence to sentence. `dateDay` is the local day (since 1970-01-01) `dateText` was
// last written for: the date text is only made again when the day changes. Both texts are left
// as they were when either field is shorter than six characters or its first six are not digits.
void LocalStandardDateTime(std::string_view time, std::string_view date,
                           std::chrono::seconds standardOffset, std::string& dateText,
                           std::int64_t& dateDay, std::string& timeText);

// The host's standard-time offset east of UTC, from the system's zone setting or TZ, with
// daylight saving left out.
std::chrono::seconds HostStandardOffset();

}  // namespace quelmar::decode
