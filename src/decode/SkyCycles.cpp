#include "decode/SkyCycles.h"

#include <algorithm>
#include <utility>

#include "text/NumberText.h"

namespace quelmar::decode {
namespace {

bool ById(const SkySatellite& a, const SkySatellite& b) {
  return a.id < b.id;
}

}  // namespace

SkyCycles::SourceCycles& SkyCycles::Of(const GsvSource& source) {
  const auto at = std::lower_bound(
      sources_.begin(), sources_.end(), source,
      [](const SourceCycles& entry, const GsvSource& s) { return entry.source < s; });
  if (at != sources_.end() && at->source == source) return *at;
  return *sources_.insert(at, SourceCycles{source, {}, {}, false, {}});
}

void SkyCycles::Add(const GsvSource& source, SkySatellite satellite) {
  Sky& gathering = Of(source).gathering;
  const auto at = std::lower_bound(gathering.begin(), gathering.end(), satellite, ById);
  if (at != gathering.end() && at->id == satellite.id) {
    *at = std::move(satellite);
  } else {
    gathering.insert(at, std::move(satellite));
  }
}

const Sky& SkyCycles::Complete(const GsvSource& source, Clock::time_point now) {
  SourceCycles& completed = Of(source);
  std::swap(completed.latest, completed.gathering);
  completed.gathering.clear();
  completed.heard = true;
  completed.completed = now;
  for (SourceCycles& entry : sources_) {
    if (entry.heard && now - entry.completed > kSilence) {
      entry.heard = false;
      entry.latest.clear();
    }
  }
  Merge();
  return shown_;
}

// Every heard source's satellites by satellite; of a satellite that several sources (signals)
// report, the first with the strongest signal.
void SkyCycles::Merge() {
  shown_.clear();
  std::size_t heard = 0;
  for (const SourceCycles& entry : sources_) {
    if (!entry.heard) continue;
    shown_.insert(shown_.end(), entry.latest.begin(), entry.latest.end());
    ++heard;
  }
  if (heard < 2) return;
  std::stable_sort(shown_.begin(), shown_.end(), ById);
  auto kept = shown_.begin();
  for (auto run = shown_.begin(); run != shown_.end();) {
    const auto runEnd =
        std::find_if(run, shown_.end(), [&](const SkySatellite& s) { return s.id != run->id; });
    auto strongest = run;
    for (auto it = run + 1; it != runEnd; ++it) {
      if (text::LeadingInteger(it->snr) > text::LeadingInteger(strongest->snr)) strongest = it;
    }
    if (kept != strongest) *kept = std::move(*strongest);
    ++kept;
    run = runEnd;
  }
  shown_.erase(kept, shown_.end());
}

}  // namespace quelmar::decode
