#include "survey/History.h"

#include <algorithm>

#include "text/NumberText.h"

namespace quelmar::survey {

std::optional<double> SnrOf(std::string_view field) {
  if (field.empty() || !text::IsDecimalNumber(field)) return std::nullopt;
  return text::LeadingDouble(field);
}

void History::Add(const Sample& sample) {
  samples_.push_back(sample);
  if (samples_.size() > kMostPoints) samples_.pop_front();
  Forget(sample.time);
}

void History::AddSky(double time, const decode::ShownSky& sky) {
  for (const auto* satellite : sky) {
    auto track =
        std::lower_bound(tracks_.begin(), tracks_.end(), satellite->id,
                         [](const SatelliteTrack& t, decode::SatelliteId id) { return t.id < id; });
    if (track == tracks_.end() || track->id != satellite->id)
      track = tracks_.insert(track, SatelliteTrack{satellite->id, satellite->label, {}});
    track->points.push_back({time, SnrOf(satellite->snr)});
    if (track->points.size() > kMostPoints) track->points.pop_front();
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
