#include "agps/EpoStatusQuery.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "command/CommandFraming.h"
#include "text/NumberText.h"

namespace quelmar::agps {

using ui::Control;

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

EpoStatusQuery::EpoStatusQuery(ui::Ui& ui, link::PortWriter& port, LocalClock clock,
                               float zoneHours)
    : ui_(ui), port_(port), clock_(std::move(clock)), zoneHours_(zoneHours) {}

void EpoStatusQuery::QueryEpoStatus() {
  command::SendSentence(port_, "$PMTK607*33\r\n");
}

void EpoStatusQuery::EraseEpo() {
  const ui::Message question{"Clear The EPO Data ?", "AGPS Message", ui::Icon::None,
                             ui::Buttons::YesNo, ""};
  if (ui_.ShowMessage(question) != ui::Answer::Yes) return;
  command::SendSentence(port_, "$PMTK127*36\r\n");
  ui_.SetText(Control::EpoStatusLabel, "Cleaned EPO Data ");
}

// $PMTK707,28,1507,0,1513,583200,...
void EpoStatusQuery::ShowEpoStatus(const decode::FieldTable& f) {
  if (f[1] == "0") {
    ui_.SetText(Control::EpoStatusLabel, "NO EPO Data!");
    return;
  }
  auto number = [&](std::size_t slot) {
    return static_cast<std::int32_t>(text::LeadingInteger(f[slot]));
  };
  const EpoStatus status{std::string(f[1]), number(2), static_cast<float>(number(3)), number(4),
                         static_cast<float>(number(5))};
  const Remaining left = EpoRemaining(status, clock_(), zoneHours_);
  char text[512];
  if (f[1] == "56" || f[1] == "28") {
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
  ui_.SetText(Control::EpoStatusLabel, text);
}

}  // namespace quelmar::agps
