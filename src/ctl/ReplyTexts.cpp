#include "ctl/ReplyTexts.h"

#include <chrono>
#include <ctime>
#include <optional>

#include "agps/EpoStatusText.h"
#include "agps/GpsTime.h"
#include "decode/DateTime.h"
#include "text/NumberText.h"

namespace quelmar::ctl {
namespace {

float ZoneHours() {
  return static_cast<float>(decode::HostStandardOffset().count()) / 3600.0f;
}

}  // namespace

std::string EpoText(const decode::EpoStatus& status) {
  return agps::EpoStatusText(status, agps::SystemLocalTime(), ZoneHours());
}

std::string OneLine(std::string text) {
  for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
    text.erase(at, 1);
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

std::string GpsIsoTime(std::int32_t week, double seconds) {
  // GPS time runs ahead of UTC by the leap seconds since 1980: 18 since 2017.
  constexpr std::int64_t kGpsEpoch = 315964800;  // 1980-01-06 in Unix time
  constexpr std::int64_t kLeapSeconds = 18;
  const std::time_t utc = static_cast<std::time_t>(
      kGpsEpoch + std::int64_t{week} * 604800 + static_cast<std::int64_t>(seconds) - kLeapSeconds);
  std::tm parts{};
  gmtime_r(&utc, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

JsonObject EpoJson(const decode::EpoStatus& status) {
  JsonObject object;
  object.Add("class", "epo");
  const auto sets = text::WholeNumber(status.setCount);
  object.Add("sets", sets ? std::optional<int>(*sets) : std::nullopt);
  const auto end = [&](const char* name, std::int32_t week, float tow) {
    const std::string key(name);
    if (!sets || *sets == 0) {
      object.AddNull(key + "_week").AddNull(key + "_tow").AddNull(key + "_time");
      return;
    }
    object.Add(key + "_week", std::int64_t{week})
        .Add(key + "_tow", std::optional<double>(tow), 3)
        .Add(key + "_time", GpsIsoTime(week, tow));
  };
  end("first", status.firstWeek, status.firstTow);
  end("last", status.lastWeek, status.lastTow);
  if (sets && *sets > 0) {
    const auto left = agps::EpoRemaining(status, agps::SystemLocalTime(), ZoneHours());
    object.Add("remaining_days", left.days).Add("remaining_hours", left.hours);
  } else {
    object.AddNull("remaining_days").AddNull("remaining_hours");
  }
  return object.Add("text", EpoText(status));
}

std::string DgpsName(std::int64_t mode) {
  switch (mode) {
    case 0:
      return "off";
    case 1:
      return "rtcm";
    case 2:
      return "waas";
    default:
      return "mode " + std::to_string(mode);
  }
}

}  // namespace quelmar::ctl
