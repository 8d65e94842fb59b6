#include "survey/History.h"

#include <algorithm>
#include <iterator>

namespace quelmar::survey {
namespace {

using Tracks = std::vector<SatelliteTrack>;

constexpr double kNever = std::numeric_limits<double>::infinity();

// How many tracks past the last one a search steps through before it bisects: the sky and the
// tracks are both in bar order, and the next satellite's track is most often one of the next few.
constexpr int kStepsBeforeSearch = 4;

// Where the satellite's track is, or would go, looked for from `from` on (from the first when the
// sky steps back, out of bar order).
Tracks::iterator Seek(Tracks& tracks, Tracks::iterator from, decode::SatelliteId id) {
  if (from != tracks.begin() && !(std::prev(from)->id < id)) from = tracks.begin();
  for (int step = 0; step < kStepsBeforeSearch && from != tracks.end() && from->id < id; ++step)
    ++from;
  if (from != tracks.end() && from->id < id)
    from =
        std::lower_bound(from, tracks.end(), id,
                         [](const SatelliteTrack& t, decode::SatelliteId i) { return t.id < i; });
  return from;
}

}  // namespace

void History::Add(const Sample& sample) {
  samples_.push_back(sample);
  if (samples_.size() > kMostPoints) samples_.pop_front();
  Forget(sample.time);
}

void History::AddSky(double time, const decode::ShownSky& sky) {
  if (inOrder_ && (time < lastReport_ || time < edge_)) {
    PutReports(edge_);
    inOrder_ = false;
  }
  lastReport_ = time;
  Report& report = reports_.emplace_back();
  report.time = time;
  // The storage of the last report to leave the window: most often as large as this one.
  report.satellites = std::move(spare_);
  report.satellites.clear();
  report.satellites.reserve(sky.size());
  auto track = tracks_.begin();
  for (const auto* satellite : sky) {
    // Most often the next satellite's track is the one after the last or a few past it (tracks
    // of satellites that have set): stepped to, not searched for.
    while (track != tracks_.end() && track->id < satellite->id) ++track;
    if (track == tracks_.end() || track->id != satellite->id)
      track = TrackOf(track, *satellite, time);
    track->latest = time;
    // Written in place: a value built first and then copied is read back across the stores that
    // built it, which stalls.
    Reported& reported = report.satellites.emplace_back();
    reported.id = satellite->id;
    reported.snr = satellite->snrNumber;
    ++track;
  }
  Forget(time);
  if (reports_.size() > kMostReports) PutReports(edge_);
}

// The satellite's track, made when it has none.
History::TrackIterator History::TrackOf(TrackIterator from, const decode::SkySatellite& satellite,
                                        double time) {
  from = Seek(tracks_, from, satellite.id);
  if (from == tracks_.end() || from->id != satellite.id) {
    from = tracks_.insert(from, SatelliteTrack{satellite.id, time, satellite.label, {}});
    stalest_ = std::min(stalest_, time);
  }
  return from;
}

void History::Forget(double now) {
  const double oldest = now - kWindowSeconds;
  while (!samples_.empty() && samples_.front().time < oldest) samples_.pop_front();
  if (!inOrder_) return PutReports(oldest);
  edge_ = std::max(edge_, oldest);
  while (!reports_.empty() && reports_.front().time < oldest) {
    spare_ = std::move(reports_.front().satellites);
    reports_.pop_front();
  }
  if (stalest_ >= oldest) return;
  std::erase_if(tracks_, [oldest](const SatelliteTrack& t) { return t.latest < oldest; });
  stalest_ = kNever;
  for (const auto& track : tracks_) stalest_ = std::min(stalest_, track.latest);
}

void History::PutReports(double oldest) const {
  for (const Report& report : reports_) {
    auto track = tracks_.begin();
    for (const Reported& reported : report.satellites) {
      // There: AddSky made it, and it stays while any report of it is kept.
      if (track == tracks_.end() || track->id != reported.id)
        track = Seek(tracks_, track, reported.id);
      SnrPoint& point = track->points.emplace_back();
      point.time = report.time;
      point.snr = reported.snr;
      if (track->points.size() > kMostPoints) track->points.pop_front();
      ++track;
    }
  }
  reports_.clear();
  for (auto& track : tracks_) {
    auto& points = track.points;
    while (!points.empty() && points.front().time < oldest) points.pop_front();
  }
  std::erase_if(tracks_, [](const SatelliteTrack& t) { return t.points.empty(); });
  cutAt_ = oldest;
}

const std::vector<SatelliteTrack>& History::Tracks() const {
  if (inOrder_ && (!reports_.empty() || cutAt_ < edge_)) PutReports(edge_);
  return tracks_;
}

void History::Clear() {
  samples_.clear();
  tracks_.clear();
  reports_.clear();
  edge_ = cutAt_ = lastReport_ = -kNever;
  stalest_ = kNever;
  inOrder_ = true;
}

}  // namespace quelmar::survey
