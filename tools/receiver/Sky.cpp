#include "Sky.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quelmar::receiver {
namespace {

constexpr double kPi = 3.141592653589793;

struct Orbit {
  int prn;
  GnssSystem system;
  double elevation;    // middle of its swing, degrees
  double swing;        // amplitude, degrees
  double period;       // of the elevation swing, seconds
  double azimuth;      // at UTC 0, degrees
  double azimuthRate;  // degrees a second
  double signalPhase;  // radians
};

// Low satellites (elevation under 10 degrees) are in view but not tracked.
constexpr std::array kOrbits{
    Orbit{2, GnssSystem::Gps, 62, 18, 21600, 40, 0.0021, 0.3},
    Orbit{5, GnssSystem::Gps, 38, 14, 25200, 112, -0.0017, 1.1},
    Orbit{6, GnssSystem::Gps, 7, 2, 18000, 331, 0.0012, 2.0},
    Orbit{9, GnssSystem::Gps, 75, 10, 30000, 205, 0.0025, 2.7},
    Orbit{12, GnssSystem::Gps, 27, 12, 23400, 288, -0.0019, 3.4},
    Orbit{14, GnssSystem::Gps, 45, 20, 27000, 163, 0.0015, 4.2},
    Orbit{17, GnssSystem::Gps, 19, 8, 19800, 73, 0.0022, 5.0},
    Orbit{19, GnssSystem::Gps, 5, 2, 16200, 246, -0.0011, 5.6},
    Orbit{21, GnssSystem::Gps, 53, 16, 28800, 352, 0.0018, 0.9},
    Orbit{24, GnssSystem::Gps, 31, 10, 24000, 129, -0.0014, 1.7},
    Orbit{25, GnssSystem::Gps, 12, 3, 20000, 197, 0.0016, 2.4},
    Orbit{29, GnssSystem::Gps, 4, 1, 17000, 18, 0.0013, 3.9},
    Orbit{36, GnssSystem::Sbas, 33, 0, 1, 151, 0, 4.6},  // geostationary: no swing, no drift
    Orbit{49, GnssSystem::Sbas, 29, 0, 1, 199, 0, 5.3},
    Orbit{66, GnssSystem::Glonass, 48, 15, 22000, 58, 0.0020, 0.6},
    Orbit{67, GnssSystem::Glonass, 24, 10, 26000, 141, -0.0016, 1.4},
    Orbit{74, GnssSystem::Glonass, 66, 12, 29000, 262, 0.0023, 2.2},
    Orbit{75, GnssSystem::Glonass, 15, 6, 21000, 317, 0.0012, 3.0},
    Orbit{81, GnssSystem::Glonass, 39, 14, 24500, 9, -0.0018, 3.7},
    Orbit{82, GnssSystem::Glonass, 8, 2, 18500, 95, 0.0011, 4.4},
    Orbit{88, GnssSystem::Glonass, 57, 9, 27500, 226, 0.0017, 5.1},
    Orbit{3, GnssSystem::Galileo, 44, 12, 25000, 76, 0.0019, 0.4},
    Orbit{8, GnssSystem::Galileo, 21, 8, 23000, 203, -0.0013, 1.9},
    Orbit{13, GnssSystem::Galileo, 68, 10, 28000, 301, 0.0021, 2.8},
    Orbit{24, GnssSystem::Galileo, 9, 2, 19000, 48, 0.0010, 3.6},
    Orbit{30, GnssSystem::Galileo, 35, 11, 26500, 141, -0.0017, 4.9},
    Orbit{6, GnssSystem::Beidou, 36, 0, 1, 165, 0, 0.8},  // geostationary, as C01-C05 are
    Orbit{14, GnssSystem::Beidou, 55, 14, 27000, 23, 0.0016, 1.6},
    Orbit{19, GnssSystem::Beidou, 72, 9, 29500, 246, -0.0020, 2.5},
    Orbit{27, GnssSystem::Beidou, 18, 6, 22500, 318, 0.0014, 3.3},
    Orbit{33, GnssSystem::Beidou, 27, 10, 24500, 89, -0.0012, 4.1},
};

constexpr int kTrackingElevation = 10;

double ElevationAt(const Orbit& orbit, double t) {
  const double swing = orbit.swing * std::sin(2 * kPi * std::fmod(t / orbit.period, 1.0));
  return std::clamp(orbit.elevation + swing, 1.0, 89.0);
}

double AzimuthAt(const Orbit& orbit, double t) {
  const double turned = std::fmod(orbit.azimuth + orbit.azimuthRate * std::fmod(t, 86400.0), 360.0);
  return turned < 0 ? turned + 360 : turned;
}

// Stronger high in the sky, wavering by a few dB over about a minute.
int SignalAt(const Orbit& orbit, double elevation, double t) {
  const double waver = 3 * std::sin(2 * kPi * std::fmod(t / 67.0, 1.0) + orbit.signalPhase);
  return static_cast<int>(std::lround(std::clamp(22 + 0.3 * elevation + waver, 15.0, 50.0)));
}

bool Wanted(const Orbit& orbit, const SkyConditions& conditions) {
  switch (orbit.system) {
    case GnssSystem::Gps:
      return true;
    case GnssSystem::Sbas:
      return conditions.sbas;
    case GnssSystem::Glonass:
      return conditions.glonass;
    case GnssSystem::Galileo:
      return conditions.galileo;
    case GnssSystem::Beidou:
      return conditions.beidou;
  }
  return false;
}

// Satellites are acquired one after another while the receiver searches: the k-th of n once the
// acquired share has passed k / n.
bool Acquired(std::size_t index, std::size_t count, double share) {
  return share >= 1.0 || static_cast<double>(index + 1) <= share * static_cast<double>(count);
}

}  // namespace

std::vector<SatelliteView> SatellitesInView(double unixUtc, const SkyConditions& conditions) {
  std::vector<SatelliteView> inView;
  std::size_t count = 0;
  for (const Orbit& orbit : kOrbits) count += Wanted(orbit, conditions) ? 1 : 0;
  for (const Orbit& orbit : kOrbits) {
    if (!Wanted(orbit, conditions)) continue;
    SatelliteView view;
    view.prn = orbit.prn;
    view.system = orbit.system;
    const double elevation = ElevationAt(orbit, unixUtc);
    if (conditions.skyKnown) {
      view.elevation = static_cast<int>(std::lround(elevation));
      view.azimuth = static_cast<int>(std::lround(AzimuthAt(orbit, unixUtc))) % 360;
    }
    if (elevation >= kTrackingElevation && Acquired(inView.size(), count, conditions.acquired)) {
      view.snr = SignalAt(orbit, elevation, unixUtc);
    }
    inView.push_back(view);
  }
  return inView;
}

}  // namespace quelmar::receiver
