#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelmar::decode {

// In the order the charts show them: GPS and SBAS first, then R, E, C, J.
enum class GnssSystem : std::uint8_t { GpsSbas, Glonass, Galileo, Beidou, Qzss };

// A satellite is its system and its number: for GPS and SBAS the NMEA number (1-64, 120-158),
// for the others the number within the system (R01-R32, E01-E36, C01-C63, J01-J10).
struct SatelliteId {
  GnssSystem system;
  int number;
  auto operator<=>(const SatelliteId&) const = default;
};

// The system an address's talker names (GP, GL, GA, GB or BD, GQ or PQ); nothing for GN and any
// other talker, whose numbers tell their system by their range.
std::optional<GnssSystem> SystemOfTalker(std::string_view address);

// The system id field of NMEA 4.10 and 4.11 (GSA field 18): exactly 1 to 5. Anything else, such
// as the "3.3" some receivers put there, names nothing.
std::optional<GnssSystem> SystemOfId(std::string_view field);

// The satellite a number names. A sentence that names GLONASS, Galileo, BeiDou or QZSS holds
// that system's numbers only; under GP, GN and unknown talkers the number's range decides, as
// older receivers put every system under GP. Nothing for a number outside every range.
std::optional<SatelliteId> IdentifySatellite(std::optional<GnssSystem> named, std::int64_t number);

// GPS and SBAS: the number text as received; the others: system letter and two digits.
std::string SatelliteLabel(SatelliteId id, std::string_view received);

}  // namespace quelmar::decode
