#include "ctl/ReplyTexts.h"

#include <chrono>

#include "agps/EpoStatusText.h"
#include "agps/GpsTime.h"
#include "decode/DateTime.h"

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

JsonObject EpoJson(const decode::EpoStatus& status) {
  JsonObject object;
  object.Add("sets", status.setCount)
      .Add("first_week", std::int64_t{status.firstWeek})
      .Add("first_tow", static_cast<std::int64_t>(status.firstTow))
      .Add("last_week", std::int64_t{status.lastWeek})
      .Add("last_tow", static_cast<std::int64_t>(status.lastTow));
  if (status.setCount != "0") {
    const auto left = agps::EpoRemaining(status, agps::SystemLocalTime(), ZoneHours());
    object.Add("remaining_days", left.days).Add("remaining_hours", left.hours);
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
