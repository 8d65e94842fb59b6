/*
 * Reduces a run of fixes to counts, a mean position, horizontal scatter and medians. A first pass
 * counts the epochs and gathers the values; the mean position follows, and a second pass measures
 * each fix against it, so the order of these steps matters. Epochs without a fix are skipped in
 * both passes and in the mean. The radii, medians and deviation are worked out from the gathered
 * lists.
 */
#include "survey/Statistics.h"

#include <algorithm>
#include <cmath>

namespace quelmar::survey {
namespace {

// The mean in earth-centred coordinates, brought back to the ellipsoid: right on either side of
// the antimeridian, where a mean of longitudes is not.
Geodetic MeanPosition(std::span<const Fix> fixes) {
  Ecef sum;
  int n = 0;
  for (const Fix& fix : fixes) {
    if (fix.mode == FixMode::None) continue;
    const Ecef e = ToEcef(fix.position);
    sum.x += e.x, sum.y += e.y, sum.z += e.z;
    ++n;
  }
  // Needs at least one fix, or this divides by zero; Summarise returns before the call when there
  // is none.
  return ToGeodetic({sum.x / n, sum.y / n, sum.z / n});
}

struct Moments {
  std::optional<double> mean, deviation;
};

// Divides by the count, not the count less one: 1 and 3 give mean 2 and deviation 1. An empty list
// gives neither value.
Moments MeanAndDeviation(const std::vector<double>& values) {
  if (values.empty()) return {};
  double sum = 0;
  for (double v : values) sum += v;
  const double mean = sum / static_cast<double>(values.size());
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  return {mean, std::sqrt(squares / static_cast<double>(values.size()))};
}

}  // namespace

double RadiusHolding(std::vector<double> distances, double share) {
  if (distances.empty()) return 0;
  const auto n = static_cast<double>(distances.size());
  // The small subtraction keeps a product that rounding left just above a whole number from going
  // up a rank. For 10 distances, share 0.95 gives 9.5 and so rank 10, share 0.50 gives rank 5; the
  // clamp keeps the rank within 1 to n.
  const auto rank = static_cast<std::size_t>(std::clamp(std::ceil(share * n - 1e-9), 1.0, n));
  std::nth_element(distances.begin(), distances.begin() + static_cast<long>(rank - 1),
                   distances.end());
  return distances[rank - 1];
}

std::optional<double> Median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  // An even count takes the mean of the middle two: 1, 2, 4, 8 give 3.
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

Summary Summarise(std::span<const Fix> fixes) {
  Summary s;
  std::vector<double> altitudes, pdops, used, distances;
  std::optional<double> first, last;
  for (const Fix& fix : fixes) {
    if (fix.mode == FixMode::None) {
      ++s.withoutFix;
      continue;
    }
    if (!first) first = fix.time;
    last = fix.time;
    ++s.fixes;
    s.twoD += fix.mode == FixMode::TwoD;
    if (fix.mode == FixMode::ThreeD) altitudes.push_back(fix.position.height);
    if (fix.pdop) pdops.push_back(*fix.pdop);
    used.push_back(fix.used);
  }
  if (s.fixes == 0) return s;
  s.spanSeconds = *last - *first;
  s.mean = MeanPosition(fixes);
  double squares = 0;
  for (const Fix& fix : fixes) {
    if (fix.mode == FixMode::None) continue;
    const EastNorthUp offset = LocalOffset(s.mean, fix.position);
    s.points.push_back({offset.east, offset.north, fix.mode == FixMode::TwoD});
    const double r2 = offset.east * offset.east + offset.north * offset.north;
    squares += r2;
    distances.push_back(std::sqrt(r2));
  }
  // The mean of the offsets is zero, so the summed variances are the mean squared distance.
  s.drms2 = 2 * std::sqrt(squares / s.fixes);
  s.cep50 = RadiusHolding(distances, 0.50);
  s.cep95 = RadiusHolding(std::move(distances), 0.95);
  const Moments altitude = MeanAndDeviation(altitudes);
  s.altitudeMean = altitude.mean;
  s.altitudeDeviation = altitude.deviation;
  // Replaces the height that came with the earth-centred mean, which 2D fixes also entered. It
  // must come after the offsets, which are measured from that earlier height; without a 3D fix it
  // becomes 0.
  s.mean.height = altitude.mean.value_or(0);
  s.pdopMedian = Median(std::move(pdops));
  s.usedMedian = Median(std::move(used));
  return s;
}

}  // namespace quelmar::survey
