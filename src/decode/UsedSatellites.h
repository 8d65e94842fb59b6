#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

#include "decode/SatelliteId.h"

namespace quelmar::decode {

// The satellites used in the latest fix: the union of that fix's GSA sentences, one per system
// (two GNGSA, or GPGSA and BDGSA, ...). A GSA begins a new fix when a position, time or motion
// sentence came since the last GSA, or when its system is already in the fix.
class UsedSatellites {
 public:
  // A GSA's used satellites and the system it names, if any. True when it begins a new fix.
  bool Add(std::span<const SatelliteId> satellites, std::optional<GnssSystem> named);
  void PositionReported() { positionSince_ = true; }
  // The number is checked here: bitset's test() checks it again, at every satellite of a draw.
  bool Contains(SatelliteId id) const {
    return id.number >= 0 && id.number < kNumbers &&
           used_[static_cast<std::size_t>(id.system)][static_cast<std::size_t>(id.number)];
  }
  int Count() const;

 private:
  // Every satellite number is below 256 (SBAS goes up to 158): a bit per number and system.
  static constexpr int kNumbers = 256;
  static constexpr std::size_t kSystems = static_cast<std::size_t>(GnssSystem::Navic) + 1;
  std::array<std::bitset<kNumbers>, kSystems> used_{};
  std::uint32_t systems_ = 0;  // a bit per system in the fix, and one for a GSA that names none
  bool positionSince_ = true;
};

}  // namespace quelmar::decode
