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
  // The time of its latest report: once that has left the window, so have all its points.
  double latest = 0;
  std::string label;  // as the signal bars show it (R07, E11)
  std::deque<SnrPoint> points;
};

// The last ten minutes of samples and of each satellite's signal. A satellite drops out when its
// last report is older than that; the tables are bounded by the window and by kMostPoints.
//
// The sky reports are kept as they come and put into the tracks only when the tracks are read:
// most points leave the window unread, and a report written into one track a satellite costs
// far more than one written whole. While the reports come in time order, which the program's
// steady clock gives, a track's points are its latest reports within the window's latest edge and
// within kMostPoints, however late they are put in. A report out of that order puts every report
// into the tracks at once from then on.
class History {
 public:
  static constexpr double kWindowSeconds = 600;
  // Ten minutes at the receiver's fastest rate, 10 Hz.
  static constexpr std::size_t kMostPoints = 6000;
  // Reports kept before they are put into the tracks unread, so that a stream faster than any
  // receiver's cannot hold more than twice the window's worth.
  static constexpr std::size_t kMostReports = 2 * kMostPoints;

  void Add(const Sample& sample);
  void AddSky(double time, const decode::ShownSky& sky);
  void Clear();

  const std::deque<Sample>& Samples() const { return samples_; }
  // In the bars' order: by system, then by number.
  const std::vector<SatelliteTrack>& Tracks() const;

 private:
  struct Reported {
    decode::SatelliteId id;
    std::optional<double> snr;
  };
  struct Report {
    double time = 0;
    std::vector<Reported> satellites;  // in the sky's order
  };
  using TrackIterator = std::vector<SatelliteTrack>::iterator;

  TrackIterator TrackOf(TrackIterator from, const decode::SkySatellite& satellite, double time);
  void Forget(double now);
  // Puts the reports kept into the tracks, then drops the points older than `oldest`.
  void PutReports(double oldest) const;

  std::deque<Sample> samples_;
  // Mutable: reading the tracks puts the reports kept into them first.
  mutable std::vector<SatelliteTrack> tracks_;
  mutable std::deque<Report> reports_;  // not yet in the tracks, in time order
  std::vector<Reported> spare_;         // a report's storage for the next one
  // While in time order: the latest edge of the window so far, and where the tracks were cut.
  double edge_ = -std::numeric_limits<double>::infinity();
  mutable double cutAt_ = -std::numeric_limits<double>::infinity();
  double lastReport_ = -std::numeric_limits<double>::infinity();
  // No track's latest report is older: Forget walks the tracks only once one can have left.
  double stalest_ = std::numeric_limits<double>::infinity();
  bool inOrder_ = true;
};

}  // namespace quelmar::survey
