#pragma once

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
// One GSA for the satellites of `system` used in the fix.
std::string Gsa(const FixSnapshot& fix, std::string_view talker, GnssSystem system);
// A whole GSV cycle for `satellites`, four to a message; one empty message when there are none.
std::vector<std::string> GsvCycle(const std::vector<SatelliteView>& satellites,
                                  std::string_view talker);
// PMTKCHN: the state of all 32 channels, PRN, SNR and status (2 tracking, 1 searching).
std::string ChannelStatus(const FixSnapshot& fix);

}  // namespace quelmar::receiver
