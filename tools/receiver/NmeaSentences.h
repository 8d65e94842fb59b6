#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Snapshot.h"

namespace quelmar::receiver {

// The receiver's NMEA sentences, framed ("$", body, "*", checksum, CR LF), in the forms MTK
// receivers write them: times with milliseconds, four decimals of arc minutes, empty fields
// where a value is not known yet. `talker` is "GP" or "GN".
std::string Gga(const FixSnapshot& fix, std::string_view talker);
std::string Gll(const FixSnapshot& fix, std::string_view talker);
std::string Rmc(const FixSnapshot& fix, std::string_view talker);
std::string Vtg(const FixSnapshot& fix, std::string_view talker);
std::string Zda(const FixSnapshot& fix, std::string_view talker);
// One GSA for the satellites of `system` used in the fix, NMEA 4.10's system id last if given.
std::string Gsa(const FixSnapshot& fix, std::string_view talker, GnssSystem system,
                std::optional<int> systemId = std::nullopt);
// A whole GSV cycle for `satellites`, four to a message; one empty message when there are none.
// NMEA 4.10's signal id ends each message if given.
std::vector<std::string> GsvCycle(const std::vector<SatelliteView>& satellites,
                                  std::string_view talker,
                                  std::optional<int> signalId = std::nullopt);
// PMTKCHN: the state of all 32 channels, PRN, SNR and status (2 tracking, 1 searching).
std::string ChannelStatus(const FixSnapshot& fix);

}  // namespace quelmar::receiver
