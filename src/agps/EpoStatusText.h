#pragma once

#include <string>

#include "agps/GpsTime.h"
#include "decode/ReplyDecoder.h"

namespace quelmar::agps {

// The status text for the receiver's EPO status reply: how long its data stays valid, and the
// span it covers when the data is incomplete. `zoneHours`: the standard-time offset east of UTC.
std::string EpoStatusText(const decode::EpoStatus& status, const LocalTime& now, float zoneHours);

}  // namespace quelmar::agps
