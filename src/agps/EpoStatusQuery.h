#pragma once

#include <functional>

#include "agps/GpsTime.h"
#include "decode/FieldTable.h"
#include "link/PortWriter.h"
#include "ui/Ui.h"

namespace quelmar::agps {

using LocalClock = std::function<LocalTime()>;

// The computer's local date and time now, daylight saving included, as its zone gives them.
LocalTime SystemLocalTime();

// The Query and Reset buttons of the assisted-GPS group, and the display of the receiver's EPO
// status reply in the assisted-GPS status label.
class EpoStatusQuery {
 public:
  // `zoneHours`: the standard-time offset east of UTC, taken once at start.
  EpoStatusQuery(ui::Ui& ui, link::PortWriter& port, LocalClock clock, float zoneHours);

  void QueryEpoStatus();
  void EraseEpo();
  // A PMTK707 reply, split into `f`.
  void ShowEpoStatus(const decode::FieldTable& f);

 private:
  ui::Ui& ui_;
  link::PortWriter& port_;
  LocalClock clock_;
  float zoneHours_;
};

}  // namespace quelmar::agps
