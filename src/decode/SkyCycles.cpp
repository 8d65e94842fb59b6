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

namespace {

Sky::iterator Find(Sky& sky, SatelliteId id) {
  return std::find_if(sky.begin(), sky.end(), [&](const SkySatellite& s) { return s.id == id; });
}

// A label depends on the satellite alone, but a GPS one is the number as received.
bool LabelHolds(const SkySatellite& satellite, const GsvBlock& block) {
  return !satellite.label.empty() &&
         (block.id.system != GnssSystem::GpsSbas || SameLabel(satellite.label, block.number));
}

}  // namespace

void SkyCycles::Add(const GsvSource& source, const GsvBlock& block) {
  SourceCycles& cycles = Of(source);
  Sky& gathering = cycles.gathering;
  const auto at = Find(gathering, block.id);
  const bool fresh = at == gathering.end();
  SkySatellite& satellite = fresh ? gathering.emplace_back() : *at;
  if (fresh) {
    satellite.id = block.id;
    // The label it had in the source's last cycle is kept: made once, not once a message.
    if (const auto before = Find(cycles.latest, block.id); before != cycles.latest.end())
      satellite.label = before->label;
  }
  if (!LabelHolds(satellite, block)) satellite.label = SatelliteLabel(block.id, block.number);
  satellite.elevation.assign(block.elevation);
  satellite.azimuth.assign(block.azimuth);
  satellite.snr.assign(block.snr);
  satellite.elevationValue = text::LeadingInteger(block.elevation);
  satellite.azimuthValue = text::LeadingInteger(block.azimuth);
  satellite.snrValue = text::LeadingInteger(block.snr);
  satellite.snrNumber = text::FieldNumber(block.snr);
}

void SkyCycles::Complete(const GsvSource& source, Clock::time_point now) {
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
  merged_ = false;
}

const ShownSky& SkyCycles::Shown() const {
  if (!merged_) Merge();
  merged_ = true;
  return shown_;
}

// Every heard source's satellites by satellite; of a satellite that several sources (signals)
// report, the first with the strongest signal. Sorted and shown as references: nothing copied.
void SkyCycles::Merge() const {
  heard_.clear();
  for (std::size_t rank = 0; rank < sources_.size(); ++rank) {
    if (!sources_[rank].heard) continue;
    for (const SkySatellite& satellite : sources_[rank].latest)
      heard_.push_back({satellite.id, rank, &satellite});
  }
  std::sort(heard_.begin(), heard_.end(), [](const Heard& a, const Heard& b) {
    return a.id != b.id ? a.id < b.id : a.rank < b.rank;
  });
  shown_.clear();
  for (auto run = heard_.begin(); run != heard_.end();) {
    auto strongest = run;
    auto it = run + 1;
    for (; it != heard_.end() && it->id == run->id; ++it) {
      if (it->satellite->snrValue > strongest->satellite->snrValue) strongest = it;
    }
    shown_.push_back(strongest->satellite);
    run = it;
  }
}

}  // namespace quelmar::decode
