#include "decode/UsedSatellites.h"

namespace quelmar::decode {
namespace {

constexpr std::uint32_t Bit(GnssSystem system) {
  return 1u << static_cast<unsigned>(system);
}
constexpr std::uint32_t kNoSystem = 1u << 31;

}  // namespace

bool UsedSatellites::Add(const std::vector<SatelliteId>& satellites,
                         std::optional<GnssSystem> named) {
  std::uint32_t systems = 0;
  for (const SatelliteId& id : satellites) systems |= Bit(id.system);
  if (systems == 0) systems = named ? Bit(*named) : kNoSystem;
  const bool newFix = positionSince_ || (systems & systems_) != 0;
  if (newFix) {
    used_.clear();
    systems_ = 0;
    positionSince_ = false;
  }
  systems_ |= systems;
  used_.insert(satellites.begin(), satellites.end());
  return newFix;
}

}  // namespace quelmar::decode
