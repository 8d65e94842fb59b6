#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "link/PortNames.h"
#include "link/SerialPort.h"
#include "text/Result.h"

namespace quelmar::link {

// The port a port name ("Com3", "\\.\Com10" for Com10) leads to, opened for exclusive use; fails
// with "Com Port Error!" for a text that is no port name, else "Open ComPort failed." over the
// reason.
Result<std::unique_ptr<SerialPort>> OpenNamedPort(const PortCatalogue& catalogue,
                                                  std::string_view text);

// The line of a port just opened, set up as the link needs it: PrepareLine, then SetLine. Each
// failure carries its step's fixed message.
Result<> ConfigureLine(SerialPort& port, std::int64_t baud);
// The steps before any rate is set: queues checked, the driver's settings read.
Result<> PrepareLine(SerialPort& port);
// `baud` and 8N1 raw, both directions emptied; a baud of 0 fails with "Error baud rate.".
Result<> SetLine(SerialPort& port, std::int64_t baud);

}  // namespace quelmar::link
