#pragma once

#include <cstddef>
#include <deque>
#include <iterator>
#include <map>
#include <string>

#include "survey/History.h"

namespace quelmar::testing {

// The survey's history kept the plain way: every satellite looked up by its id, every track walked
// at every report and fix, a track's label the one it was made with.
struct PlainHistory {
  using History = survey::History;

  std::deque<double> samples;
  std::map<decode::SatelliteId, std::pair<std::string, std::deque<survey::SnrPoint>>> tracks;

  void AddSky(double time, const decode::ShownSky& sky) {
    for (const auto* satellite : sky) {
      auto& [label, points] = tracks[satellite->id];
      if (points.empty()) label = satellite->label;
      points.push_back({time, satellite->snrNumber});
      if (points.size() > History::kMostPoints) points.pop_front();
    }
    Forget(time);
  }

  void Add(double time) {
    samples.push_back(time);
    if (samples.size() > History::kMostPoints) samples.pop_front();
    Forget(time);
  }

  void Forget(double now) {
    while (!samples.empty() && samples.front() < now - History::kWindowSeconds) samples.pop_front();
    for (auto t = tracks.begin(); t != tracks.end();) {
      auto& points = t->second.second;
      while (!points.empty() && points.front().time < now - History::kWindowSeconds)
        points.pop_front();
      t = points.empty() ? tracks.erase(t) : std::next(t);
    }
  }
};

// Where the history differs from the plain way's, or nothing when it keeps the same.
inline std::string DifferenceOf(const survey::History& history, const PlainHistory& plain) {
  if (history.Samples().size() != plain.samples.size()) return "number of samples";
  for (std::size_t i = 0; i < plain.samples.size(); ++i)
    if (history.Samples()[i].time != plain.samples[i]) return "sample " + std::to_string(i);
  if (history.Tracks().size() != plain.tracks.size()) return "number of tracks";
  auto track = history.Tracks().begin();
  for (const auto& [id, labelled] : plain.tracks) {
    const std::string name = "track " + labelled.first;
    if (track->id != id) return name + ": id";
    if (track->label != labelled.first) return name + ": label " + track->label;
    const auto& points = labelled.second;
    if (track->points.size() != points.size()) return name + ": number of points";
    for (std::size_t i = 0; i < points.size(); ++i)
      if (track->points[i].time != points[i].time || track->points[i].snr != points[i].snr)
        return name + ": point " + std::to_string(i);
    ++track;
  }
  return "";
}

}  // namespace quelmar::testing
