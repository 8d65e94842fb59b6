#include "agps/EpoStatusQuery.h"

#include <chrono>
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
