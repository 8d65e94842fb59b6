#include "survey/History.h"

#include <algorithm>
#include <iterator>

namespace quelmar::survey {
namespace {

// How many tracks past the last one AddSky steps through before it searches: the sky and the
// tracks are both in bar order, and the next satellite's track is most often one of the next few.
constexpr int kStepsBeforeSearch = 4;

}  // namespace

void History::Add(const Sample& sample) {
  samples_.push_back(sample);
  if (samples_.size() > kMostPoints) samples_.pop_front();
  Forget(sample.time);
}

void History::AddSky(double time, const decode::ShownSky& sky) {
  auto track = tracks_.begin();
  for (const auto* satellite : sky) {
    // Most often the next satellite's track is the one after the last: no search.
    if (track == tracks_.end() || track->id != satellite->id)
      track = TrackOf(track, *satellite, time);
    // Written in place: a point built first and then copied is read back across the two stores
    // that built it, which stalls.
    SnrPoint& point = track->points.emplace_back();
    point.time = time;
    point.snr = satellite->snrNumber;
    if (track->points.size() > kMostPoints) track->points.pop_front();
    ++track;
  }
  Forget(time);
}

// The satellite's track, made when it has none, looked for from `from` on (from the first when
// the sky steps back, out of bar order).
History::TrackIterator History::TrackOf(TrackIterator from, const decode::SkySatellite& satellite,
                                        double time) {
  const auto id = satellite.id;
  if (from != tracks_.begin() && !(std::prev(from)->id < id)) from = tracks_.begin();
  for (int step = 0; step < kStepsBeforeSearch && from != tracks_.end() && from->id < id; ++step)
    ++from;
  if (from != tracks_.end() && from->id < id)
    from =
        std::lower_bound(from, tracks_.end(), id,
                         [](const SatelliteTrack& t, decode::SatelliteId i) { return t.id < i; });
  if (from == tracks_.end() || from->id != id) {
    from = tracks_.insert(from, SatelliteTrack{id, satellite.label, {}, time});
    earliestPoint_ = std::min(earliestPoint_, time);
  }
  return from;
}

void History::Forget(double now) {
  const double oldest = now - kWindowSeconds;
  while (!samples_.empty() && samples_.front().time < oldest) samples_.pop_front();
  if (earliestPoint_ >= oldest) return;
  double earliest = std::numeric_limits<double>::infinity();
  for (auto& track : tracks_) {
    auto& points = track.points;
    if (track.earliest < oldest) {
      while (!points.empty() && points.front().time < oldest) points.pop_front();
      if (points.empty()) continue;
      track.earliest = points.front().time;
    }
    earliest = std::min(earliest, track.earliest);
  }
  earliestPoint_ = earliest;
  std::erase_if(tracks_, [](const SatelliteTrack& t) { return t.points.empty(); });
}

void History::Clear() {
  samples_.clear();
  tracks_.clear();
  earliestPoint_ = std::numeric_limits<double>::infinity();
}

}  // namespace quelmar::survey
