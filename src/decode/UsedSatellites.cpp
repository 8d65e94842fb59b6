#include "decode/UsedSatellites.h"

namespace quelmar::decode {
namespace {

constexpr std::uint32_t Bit(GnssSystem system) {
  return 1u << static_cast<unsigned>(system);
}
constexpr std::uint32_t kNoSystem = 1u << 31;

}  // namespace

bool UsedSatellites::Add(std::span<const SatelliteId> satellites, std::optional<GnssSystem> named) {
  std::uint32_t systems = 0;
  for (const SatelliteId& id : satellites) systems |= Bit(id.system);
  if (systems == 0) systems = named ? Bit(*named) : kNoSystem;
  const bool newFix = positionSince_ || (systems & systems_) != 0;
  if (newFix) {
    used_ = {};
    systems_ = 0;
    positionSince_ = false;
  }
  systems_ |= systems;
  for (const SatelliteId& id : satellites) {
    if (id.number >= 0 && id.number < kNumbers)
      used_[static_cast<std::size_t>(id.system)].set(static_cast<std::size_t>(id.number));
  }
  return newFix;
}

int UsedSatellites::Count() const {
  std::size_t count = 0;
  for (const auto& numbers : used_) count += numbers.count();
  return static_cast<int>(count);
}

}  // namespace quelmar::decode
