#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "agps/UploadMachine.h"
#include "link/FdStream.h"

namespace quelmar::agps {

// The one loop that runs an upload, for the window's upload thread and for the command alike, on
// the thread that calls it: each round a tick, then what the port has within a wait slice (bytes
// end the wait at once), each answer of the machine carried out. Returns the machine's outcome;
// a failure at once when the device has gone; nothing when `stopped` says so first.
// `sent` runs after each data packet has been written, with the share sent.
std::optional<UploadMachine::Finish> RunUpload(link::FdStream& port, UploadMachine& machine,
                                               const std::function<void(int percent)>& sent,
                                               const std::function<bool()>& stopped);

// The receiver's side of the end, however the upload ended: the closing packet after a success,
// then the return to NMEA at `returnBaud`.
void EndUpload(link::FdStream& port, bool success, std::int64_t returnBaud);

}  // namespace quelmar::agps
