#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "link/PortNames.h"
#include "link/SerialPort.h"
#include "text/Result.h"

namespace quelmar::link {

// The receiver's line as both faces hold it, beyond what opening a named port does
// (PortOpening.h): the write time-out, the command line's device paths, and the port opened
// again on the same device.

// How long one write may wait for room in the output queue.
inline constexpr std::chrono::milliseconds kWriteTimeout{100};

// Writes the bytes with the write time-out; what does not fit in it is lost.
void WriteLine(const SerialPort& port, std::string_view bytes);

// A port name resolved as the window resolves it (Com3), or a device path (from "/") opened as it
// is; fails as OpenNamedPort does.
Result<std::unique_ptr<SerialPort>> OpenPortOrDevice(const PortCatalogue& catalogue,
                                                     std::string_view text);

// The device the link was switched on with, opened again: never a name looked up again, which
// could lead to another device once one has been plugged in or removed. Fails with "Open ComPort
// failed." over the reason.
Result<std::unique_ptr<SerialPort>> OpenAgain(const std::filesystem::path& device);

// The line of a port opened again, left as it was but for `baud` and 8N1 raw; fails with
// "GetCommState failed." or "SetCommState failed." over the reason.
Result<> SetRateOnly(SerialPort& port, std::int64_t baud);

}  // namespace quelmar::link
