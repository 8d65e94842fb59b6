#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "protocol/NmeaOutputs.h"

namespace quelmar::command {

// The bodies of the variable setting commands, before framing. The window builds them from its
// boxes, the command line from its arguments.

// Each NMEA output's rate, in the order of protocol::kNmeaOutputs.
using Rates = std::array<int, protocol::kNmeaOutputs.size()>;

// PMTK314: each output's rate at its field, 0 elsewhere; a rate outside 0 to 5 counts as 0.
std::string OutputRatesBody(const Rates& rates);
// PMTK300 for the fix-rate entry 0 to 4 (1 to 5 Hz).
std::string FixRateBody(int entry);
// PMTK301: the source of corrections, 0 none, 1 RTCM, 2 SBAS.
std::string DgpsModeBody(int mode);
// PMTK313: whether SBAS satellites are searched for.
std::string SbasSwitchBody(bool on);
// PMTK251: the receiver's line rate in baud, switched at once; 0 returns to its default.
std::string LineRateBody(std::int64_t baud);

}  // namespace quelmar::command
