#pragma once

#include <cstddef>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "decode/SatelliteId.h"
#include "decode/SkyCycles.h"

namespace quelmar::survey {

// The receiver's state at one fix epoch, for the history charts.
struct Sample {
  double time = 0;
  int used = 0;
  int inView = 0;
  std::optional<double> pdop;
  std::optional<double> meanSnrUsed;  // dB-Hz over the used satellites that report one
};

// A satellite's signal at one sky report; nothing while it is in view but not tracked.
struct SnrPoint {
  double time = 0;
  std::optional<double> snr;
};

struct SatelliteTrack {
  decode::SatelliteId id;
  std::string label;  // as the signal bars show it (R07, E11)
  std::deque<SnrPoint> points;
  // No point is older, as points come in time order. Forgetting reads the points, whose front
  // is seldom in the cache, only once this time has left the window.
  double earliest = 0;
};

// The last ten minutes of samples and of each satellite's signal. A satellite drops out when its
// last report is older than that; the tables are bounded by the window and by kMostPoints.
class History {
 public:
  static constexpr double kWindowSeconds = 600;
  // Ten minutes at the receiver's fastest rate, 10 Hz.
  static constexpr std::size_t kMostPoints = 6000;

  void Add(const Sample& sample);
  void AddSky(double time, const decode::ShownSky& sky);
  void Clear();

  const std::deque<Sample>& Samples() const { return samples_; }
  // In the bars' order: by system, then by number.
  const std::vector<SatelliteTrack>& Tracks() const { return tracks_; }

 private:
  using TrackIterator = std::vector<SatelliteTrack>::iterator;
  TrackIterator TrackOf(TrackIterator from, const decode::SkySatellite& satellite, double time);
  void Forget(double now);

  std::deque<Sample> samples_;
  std::vector<SatelliteTrack> tracks_;
  // No track's earliest time is older: Forget walks the tracks only once one can have left the
  // window.
  double earliestPoint_ = std::numeric_limits<double>::infinity();
};

}  // namespace quelmar::survey
