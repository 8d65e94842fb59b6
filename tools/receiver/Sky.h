#pragma once

#include <optional>
#include <vector>

namespace quelmar::receiver {

enum class GnssSystem { Gps, Sbas, Glonass, Galileo, Beidou };

// One satellite in view as the receiver reports it. PRNs are NMEA numbers: GPS 1 to 32, SBAS 33
// to 64 (the satellite's PRN minus 87), GLONASS 65 to 96; Galileo and BeiDou by their own numbers
// (1 to 36, 1 to 63), which their GAGSV and GBGSV carry.
struct SatelliteView {
  int prn = 0;
  GnssSystem system = GnssSystem::Gps;
  std::optional<int> elevation;  // degrees; unknown until the receiver knows the sky
  std::optional<int> azimuth;    // degrees from north
  std::optional<int> snr;        // dB-Hz; none while not tracked
  bool used = false;             // in the position fix
};

struct SkyConditions {
  bool sbas = false;
  bool glonass = false;
  // While there is no fix: the share (0 to 1) of the satellites acquired so far.
  double acquired = 1.0;
  // Elevation and azimuth are known (almanac and position); not so after a cold start until the
  // first fix.
  bool skyKnown = true;
  bool galileo = false;
  bool beidou = false;
};

// A fixed constellation whose geometry moves slowly with UTC: twelve GPS satellites (a few so low
// that they are in view but not tracked), two geostationary SBAS satellites, and seven GLONASS
// satellites when that system is on, and five each of Galileo and BeiDou when those are. Elevation
// drifts over hours, azimuth by a few degrees an hour, the signal over about a minute.
std::vector<SatelliteView> SatellitesInView(double unixUtc, const SkyConditions& conditions);

}  // namespace quelmar::receiver
