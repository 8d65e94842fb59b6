#include "decode/SkyCycles.h"

#include <algorithm>
#include <utility>

#include "text/NumberText.h"

namespace quelmar::decode {

SkyCycles::SourceCycles& SkyCycles::Of(const GsvSource& source) {
  const auto at = std::lower_bound(
      sources_.begin(), sources_.end(), source,
      [](const SourceCycles& entry, const GsvSource& s) { return entry.source < s; });
  if (at != sources_.end() && at->source == source) return *at;
  return *sources_.insert(at, SourceCycles{source, {}, {}, false, {}, {}});
}

void SkyCycles::Add(const GsvSource& source, const GsvBlock& block) {
  Sky& gathering = Of(source).gathering;
  auto at = std::find_if(gathering.begin(), gathering.end(),
                         [&](const SkySatellite& s) { return s.id == block.id; });
  SkySatellite& satellite = at != gathering.end() ? *at : gathering.emplace_back();
  satellite.id = block.id;
  satellite.label = SatelliteLabel(block.id, block.number);
  satellite.elevation.assign(block.elevation);
  satellite.azimuth.assign(block.azimuth);
  satellite.snr.assign(block.snr);
}

const Sky& SkyCycles::Complete(const GsvSource& source, Clock::time_point now) {
  SourceCycles& completed = Of(source);
  std::swap(completed.latest, completed.gathering);
  completed.gathering.clear();
  const auto since = completed.completed ? now - *completed.completed : Clock::duration::max();
  completed.interval = since <= kLongestPeriod ? since : Clock::duration{};
  completed.heard = true;
  completed.completed = now;
  for (SourceCycles& entry : sources_) {
    if (entry.heard && now - *entry.completed > entry.Patience()) {
      entry.heard = false;
      entry.latest.clear();
    }
  }
  Merge();
  return shown_;
}

// Every heard source's satellites by satellite; of a satellite that several sources (signals)
// report, the first with the strongest signal. Sorted as references, copied once.
void SkyCycles::Merge() {
  heard_.clear();
  for (std::size_t rank = 0; rank < sources_.size(); ++rank) {
    if (!sources_[rank].heard) continue;
    for (const SkySatellite& satellite : sources_[rank].latest)
      heard_.push_back({satellite.id, rank, &satellite});
  }
  std::sort(heard_.begin(), heard_.end(), [](const Heard& a, const Heard& b) {
    return a.id != b.id ? a.id < b.id : a.rank < b.rank;
  });
  std::size_t shown = 0;
  for (auto run = heard_.begin(); run != heard_.end();) {
    auto strongest = run;
    auto it = run + 1;
    for (; it != heard_.end() && it->id == run->id; ++it) {
      if (text::LeadingInteger(it->satellite->snr) >
          text::LeadingInteger(strongest->satellite->snr))
        strongest = it;
    }
    if (shown == shown_.size()) shown_.emplace_back();
    shown_[shown++] = *strongest->satellite;
    run = it;
  }
  shown_.resize(shown);
}

}  // namespace quelmar::decode
