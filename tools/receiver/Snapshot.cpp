#include "Snapshot.h"

#include <map>

#include <algorithm>

namespace quelmar::receiver {
namespace {

constexpr int kUsedPerSystem = 12;
constexpr int kUsedFor2D = 3;

bool Ranging(const SatelliteView& s) {
  return s.snr.has_value() && s.system != GnssSystem::Sbas;
}

}  // namespace

void MarkUsed(std::vector<SatelliteView>& satellites, FixMode mode) {
  for (SatelliteView& s : satellites) s.used = false;
  if (mode == FixMode::NoFix) return;
  std::vector<SatelliteView*> candidates;
  for (SatelliteView& s : satellites) {
    if (Ranging(s)) candidates.push_back(&s);
  }
  std::stable_sort(
      candidates.begin(), candidates.end(),
      [](const SatelliteView* a, const SatelliteView* b) { return *a->snr > *b->snr; });
  if (mode == FixMode::Fix2D) {
    for (std::size_t i = 0; i < candidates.size() && i < kUsedFor2D; ++i)
      candidates[i]->used = true;
    return;
  }
  std::map<GnssSystem, int> counts;
  for (SatelliteView* s : candidates) {
    int& count = counts[s->system];
    if (count < kUsedPerSystem) {
      s->used = true;
      ++count;
    }
  }
}

}  // namespace quelmar::receiver
