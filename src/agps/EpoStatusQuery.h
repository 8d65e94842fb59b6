#pragma once

#include <functional>
#include <string>

#include "agps/GpsTime.h"
#include "agps/UpdateDisplay.h"
#include "decode/ReplyDecoder.h"
#include "link/PortWriter.h"
#include "ui/Ui.h"

namespace quelmar::agps {

using LocalClock = std::function<LocalTime()>;

// The computer's local date and time now, daylight saving included, as its zone gives them.
LocalTime SystemLocalTime();

// The status text for the receiver's EPO status reply: how long its data stays valid, and the
// span it covers when the data is incomplete. `zoneHours`: the standard-time offset east of UTC.
std::string EpoStatusText(const decode::EpoStatus& status, const LocalTime& now, float zoneHours);

// The Query and Reset buttons of the assisted-GPS group. The reply to the query comes back
// through the receive path.
class EpoStatusQuery {
 public:
  EpoStatusQuery(ui::Ui& ui, link::PortWriter& port, UpdateDisplay& display);

  void QueryEpoStatus();
  // Asks first; erases the receiver's EPO data only on Yes.
  void EraseEpo();

 private:
  ui::Ui& ui_;
  link::PortWriter& port_;
  UpdateDisplay& display_;
};

}  // namespace quelmar::agps
