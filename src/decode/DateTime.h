#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelmar::decode {

struct DateTimeText {
  std::string date;  // "%4d/%02d/%02d"
  std::string time;  // "%02d:%02d:%02d"
};

// The RMC time (hhmmss.sss) and date (ddmmyy), taken as UTC, moved by the host's standard-time
// offset (east positive; daylight saving is never added). A two-digit year above 38 is taken as
// 2030. Out-of-range parts carry over as a calendar does (day 32 of January is 1 February).
// Nothing when either field is shorter than six characters or its first six are not digits.
std::optional<DateTimeText> LocalStandardDateTime(std::string_view time, std::string_view date,
                                                  std::chrono::seconds standardOffset);

// The host's standard-time offset east of UTC, from the system's zone setting or TZ, with
// daylight saving left out.
std::chrono::seconds HostStandardOffset();

}  // namespace quelmar::decode
