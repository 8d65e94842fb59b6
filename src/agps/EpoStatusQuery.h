#pragma once

#include <functional>
#include <string>

#include "agps/EpoStatusText.h"
#include "agps/GpsTime.h"
#include "agps/UpdateDisplay.h"
#include "decode/ReplyDecoder.h"
#include "link/PortWriter.h"
#include "ui/Ui.h"

namespace quelmar::agps {

using LocalClock = std::function<LocalTime()>;

// The computer's local date and time now, daylight saving included, as its zone gives them.
LocalTime SystemLocalTime();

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
