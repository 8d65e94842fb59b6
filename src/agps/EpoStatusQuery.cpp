#include "agps/EpoStatusQuery.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "command/CommandFraming.h"

namespace quelmar::agps {

using protocol::Stored;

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

std::string EpoStatusText(const decode::EpoStatus& status, const LocalTime& now, float zoneHours) {
  if (status.setCount == "0") return "NO EPO Data!";
  const Remaining left = EpoRemaining(status, now, zoneHours);
  char text[512];
  if (status.setCount == "56" || status.setCount == "28") {
    std::snprintf(text, sizeof text, "Remained %d Days %d Hours.", left.days, left.hours);
  } else {
    const double first = GpsToDateTime(status.firstWeek, status.firstTow);
    const double last = GpsToDateTime(status.lastWeek, status.lastTow);
    std::snprintf(
        text, sizeof text,
        "%s %s to %s %s\n Remained %d Days %d Hours.\n(EPO data update is not completely. "
        "Please update again.)",
        ShortDate(first).c_str(), LongTime(first).c_str(), ShortDate(last).c_str(),
        LongTime(last).c_str(), left.days, left.hours);
  }
  return text;
}

EpoStatusQuery::EpoStatusQuery(ui::Ui& ui, link::PortWriter& port, UpdateDisplay& display)
    : ui_(ui), port_(port), display_(display) {}

void EpoStatusQuery::QueryEpoStatus() {
  command::SendStored(port_, Stored::QueryEpoStatus);
}

void EpoStatusQuery::EraseEpo() {
  const ui::Message question{"Clear The EPO Data ?", "AGPS Message", ui::Icon::None,
                             ui::Buttons::YesNo, ""};
  if (ui_.ShowMessage(question) != ui::Answer::Yes) return;
  command::SendStored(port_, Stored::EraseEpo);
  display_.ShowErased();
}

}  // namespace quelmar::agps
