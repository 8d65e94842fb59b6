#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "decode/SatelliteId.h"

namespace quelmar::decode {

// The satellites used in the latest fix: the union of that fix's GSA sentences, one per system
// (two GNGSA, or GPGSA and BDGSA, ...). A GSA begins a new fix when a position, time or motion
// sentence came since the last GSA, or when its system is already in the fix.
class UsedSatellites {
 public:
  // A GSA's used satellites and the system it names, if any. True when it begins a new fix.
  bool Add(const std::vector<SatelliteId>& satellites, std::optional<GnssSystem> named);
  void PositionReported() { positionSince_ = true; }
  bool Contains(SatelliteId id) const { return used_.contains(id); }
  int Count() const { return static_cast<int>(used_.size()); }

 private:
  std::set<SatelliteId> used_;
  std::uint32_t systems_ = 0;  // a bit per system in the fix, and one for a GSA that names none
  bool positionSince_ = true;
};

}  // namespace quelmar::decode
