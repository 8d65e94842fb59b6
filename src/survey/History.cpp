#include "survey/History.h"

#include <algorithm>
#include <iterator>

namespace quelmar::survey {

void History::Add(const Sample& sample) {
  samples_.push_back(sample);
  if (samples_.size() > kMostPoints) samples_.pop_front();
  Forget(sample.time);
}

void History::AddSky(double time, const decode::ShownSky& sky) {
  // The sky comes in bar order, as the tracks are kept: each search starts where the last ended.
  auto track = tracks_.begin();
  for (const auto* satellite : sky) {
    if (track != tracks_.begin() && !(std::prev(track)->id < satellite->id))
      track = tracks_.begin();
    track =
        std::lower_bound(track, tracks_.end(), satellite->id,
                         [](const SatelliteTrack& t, decode::SatelliteId id) { return t.id < id; });
    if (track == tracks_.end() || track->id != satellite->id)
      track = tracks_.insert(track, SatelliteTrack{satellite->id, satellite->label, {}});
    track->points.push_back({time, satellite->snrNumber});
    if (track->points.size() > kMostPoints) track->points.pop_front();
    ++track;
  }
  Forget(time);
}

void History::Forget(double now) {
  const double oldest = now - kWindowSeconds;
  while (!samples_.empty() && samples_.front().time < oldest) samples_.pop_front();
  for (auto& track : tracks_) {
    while (!track.points.empty() && track.points.front().time < oldest) track.points.pop_front();
  }
  std::erase_if(tracks_, [](const SatelliteTrack& t) { return t.points.empty(); });
}

void History::Clear() {
  samples_.clear();
  tracks_.clear();
}

}  // namespace quelmar::survey
