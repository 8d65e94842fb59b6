#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelmar::decode {

// In the order the charts show them: GPS and SBAS first, then R, E, C, J, I.
enum class GnssSystem : std::uint8_t { GpsSbas, Glonass, Galileo, Beidou, Qzss, Navic };

// A satellite is its system and its number: for GPS and SBAS the NMEA number (1-64, 120-158),
// for the others the number within the system (R01-R32, E01-E36, C01-C63, J01-J10, I01-I14).
struct SatelliteId {
  GnssSystem system;
  int number;
  auto operator<=>(const SatelliteId&) const = default;
};

// A satellite as one number, in the same order: the sorts, merges and walks over the sky compare
// several times a satellite, and one comparison of a number costs less than member by member.
inline std::uint64_t OrderOf(SatelliteId id) {
  const auto number = static_cast<std::uint32_t>(id.number) ^ 0x80000000U;  // signed order
  return static_cast<std::uint64_t>(id.system) << 32 | number;
}

// The satellite of an order: a walk over orders need not reach for the satellite.
inline SatelliteId SatelliteOf(std::uint64_t order) {
  return {static_cast<GnssSystem>(order >> 32),
          static_cast<int>(static_cast<std::uint32_t>(order) ^ 0x80000000U)};
}

// What a talker or a system id says of a sentence's satellites: their system, or nothing when
// their numbers tell it by their range (GN); or that they are of a system this program does not
// know, and are skipped rather than read as GPS by their numbers.
struct SystemNaming {
  std::optional<GnssSystem> system;
  bool known = true;
};

// The system an address's talker names: GP, GL, GA, GB or BD, GQ or PQ, GI; GN names none.
SystemNaming SystemOfTalker(std::string_view address);

// The system id of NMEA 4.10 and 4.11 (GSA field 18), one hexadecimal digit: 1 to 6 are known.
// Nothing when the field holds no id, such as the "3.3" some receivers put there.
std::optional<SystemNaming> SystemOfId(std::string_view field);

// The satellite a number names. A sentence that names GLONASS, Galileo, BeiDou, QZSS or NavIC
// holds that system's numbers only; under GP and GN the number's range decides, as older
// receivers put every system under GP. Nothing for a number outside every range.
// Looked up inline in a table worked out at compile time from the ranges (SatelliteId.cpp): a GSA
// names up to twelve satellites and a GSV one a block, and a call returned each through the stack.
namespace identified {
inline constexpr std::int64_t kLastNumber = 463;  // the last number of any range
inline constexpr std::uint16_t kFound = 0x8000;
inline constexpr std::size_t kSystems = static_cast<std::size_t>(GnssSystem::Navic) + 1;
// By system named (GPS and SBAS also for none) and number: 0 for no satellite, else
// kFound | system << 8 | the number within the system.
extern const std::array<std::array<std::uint16_t, kLastNumber + 1>, kSystems> kTable;
}  // namespace identified

inline std::optional<SatelliteId> IdentifySatellite(std::optional<GnssSystem> named,
                                                    std::int64_t number) {
  // One comparison for both ends: a negative number is beyond the last as unsigned.
  if (static_cast<std::uint64_t>(number) > static_cast<std::uint64_t>(identified::kLastNumber))
    return std::nullopt;
  const std::uint16_t entry =
      identified::kTable[static_cast<std::size_t>(named.value_or(GnssSystem::GpsSbas))]
                        [static_cast<std::size_t>(number)];
  if (entry == 0) return std::nullopt;
  return SatelliteId{static_cast<GnssSystem>(entry >> 8 & 0x7F), entry & 0xFF};
}

// GPS and SBAS: the number text as received; the others: system letter and two digits.
std::string SatelliteLabel(SatelliteId id, std::string_view received);

// Labels are a few characters, compared in place: a library call for each, several for every
// satellite of every draw, showed in the profile.
inline bool SameLabel(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Two labels of one satellite: only a GPS or SBAS one can differ, being the number as received;
// the others are made from the satellite alone.
inline bool SameLabelOf(SatelliteId id, std::string_view a, std::string_view b) {
  return id.system != GnssSystem::GpsSbas || SameLabel(a, b);
}

}  // namespace quelmar::decode
