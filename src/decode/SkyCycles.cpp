#include "decode/SkyCycles.h"

#include <utility>

#include "text/NumberText.h"

namespace quelmar::decode {

void SkyCycles::Add(const GsvSource& source, SkySatellite satellite) {
  const SatelliteId id = satellite.id;
  gathering_[source].insert_or_assign(id, std::move(satellite));
}

Sky SkyCycles::Complete(const GsvSource& source, Clock::time_point now) {
  auto gathered = gathering_.extract(source);
  latest_[source] = {gathered ? std::move(gathered.mapped()) : Satellites{}, now};
  std::erase_if(latest_,
                [&](const auto& entry) { return now - entry.second.completed > kSilence; });

  Satellites merged;
  for (const auto& [from, cycle] : latest_) {
    for (const auto& [id, satellite] : cycle.satellites) {
      // Another signal of a satellite already there: keep the stronger one.
      auto [at, added] = merged.try_emplace(id, satellite);
      if (!added && text::LeadingInteger(satellite.snr) > text::LeadingInteger(at->second.snr))
        at->second = satellite;
    }
  }
  Sky sky;
  sky.reserve(merged.size());
  for (auto& [id, satellite] : merged) sky.push_back(std::move(satellite));
  return sky;
}

}  // namespace quelmar::decode
