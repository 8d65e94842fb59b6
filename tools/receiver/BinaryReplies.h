#pragma once

#include <cstdint>
#include <string>

#include "FixLogic.h"

namespace quelmar::receiver {

// The receiver's binary packets, as byte strings for the line.

// Command 1: acknowledgement of binary command `command` with `result` (3 done).
std::string CommandAcknowledgement(std::uint16_t command, std::uint8_t result);
// Command 2: acknowledgement of EPO data packet `sequence`, `result` 1 accepted, 0 refused.
std::string EpoAcknowledgement(std::uint16_t sequence, std::uint8_t result);

// While in binary mode the receiver reports each fix in a short packet (command 3: fix mode 1 to
// 3 and the number of satellites used, 11 bytes), so a host that has just switched over sees
// binary output even before it sends anything.
std::string FixReport(FixMode mode, int satellitesUsed);

}  // namespace quelmar::receiver
