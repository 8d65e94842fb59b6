/*
 * Gathers a fix from NMEA sentences as they come, in SI units, and writes the fix and the sky as
 * JSON. Take changes just the values its sentence kind speaks of, so one fix builds up over
 * several sentences and a later one overrules an earlier one. The mode and PDOP are the exception:
 * they hold from the first GSA until Printed() lets the next one in, so the caller must call that
 * after each printed fix. FixJson and SkyJson only read.
 */
#include "ctl/FixValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ctl/Json.h"
#include "decode/Coordinates.h"
#include "text/NumberText.h"

namespace quelmar::ctl {
namespace {

constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;

// RMC's "hhmmss.sss" and "ddmmyy" as ISO 8601 UTC; the century is this one, as receivers send
// two digits only.
std::optional<std::string> IsoTime(std::string_view time, std::string_view date) {
  const auto digits = [](std::string_view text, std::size_t count) {
    if (text.size() < count) return false;
    for (std::size_t i = 0; i < count; ++i)
      if (text[i] < '0' || text[i] > '9') return false;
    return true;
  };
  // The time may carry a fraction after its six digits, the date must be exactly six; empty fields
  // fail here and leave the time unknown.
  if (!digits(time, 6) || date.size() != 6 || !digits(date, 6)) return std::nullopt;
  int millis = 0;
  if (time.size() > 7 && time[6] == '.') {
    const auto fraction = text::FieldNumber("0" + std::string(time.substr(6)));
    if (!fraction) return std::nullopt;
    // The cap keeps the result to three digits: .9996 would otherwise round to 1000, while .25
    // gives 250.
    millis = static_cast<int>(std::lround(std::min(*fraction, 0.999) * 1000.0));
  } else if (time.size() != 6) {
    return std::nullopt;
  }
  char text[48];
  // The views are not zero-terminated, so each %.2s reads two characters at an offset: date 211226
  // gives 2026-12-21.
  std::snprintf(text, sizeof text, "20%.2s-%.2s-%.2sT%.2s:%.2s:%.2s.%03dZ", date.data() + 4,
                date.data() + 2, date.data(), time.data(), time.data() + 2, time.data() + 4,
                millis);
  return std::string(text);
}

}  // namespace

void FixValues::Take(decode::SentenceKind kind, const decode::FieldTable& f) {
  using Kind = decode::SentenceKind;
  switch (kind) {
    // $GPRMC,081836,A,3751.65,S,14507.36,E,000.0,360.0,130998,011.3,E*62
    case Kind::RMC:
      utc = IsoTime(f[1], f[9]);
      latitude = f[2] == "A" ? decode::LatitudeDegrees(f[3], f[4]) : std::nullopt;
      longitude = f[2] == "A" ? decode::LongitudeDegrees(f[5], f[6]) : std::nullopt;
      speed = text::FieldNumber(f[7]);
      if (speed) *speed *= kMetresPerSecondPerKnot;
      break;
    // $GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47
    case Kind::GGA:
      // Without a fix the position is left alone here; RMC clears it by its own status.
      if (f[6] == "0" || f[6].empty()) {
        altitude.reset();
      } else {
        latitude = decode::LatitudeDegrees(f[2], f[3]);
        longitude = decode::LongitudeDegrees(f[4], f[5]);
        altitude = text::FieldNumber(f[9]);
      }
      break;
    // $GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39
    case Kind::GSA:
      if (mode) break;  // the first GSA of a fix speaks for it, as in the window; see Printed
      mode = f[2] == "3" ? "3D" : f[2] == "2" ? "2D" : "No Fix";
      pdop = text::FieldNumber(f[15]);
      break;
    // $GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48
    case Kind::VTG:
      // A VTG without a readable speed keeps the one already held; 010.2 km/h becomes 2.83 m/s.
      if (const auto kmh = text::FieldNumber(f[7])) speed = *kmh / 3.6;
      break;
    default:
      break;
  }
}

std::string FixJson(const FixValues& fix, const std::string& line) {
  return JsonObject()
      .Add("class", "fix")
      .Add("time", fix.utc)
      .Add("latitude", fix.latitude, 8)  // about a millimetre
      .Add("longitude", fix.longitude, 8)
      .Add("altitude", fix.altitude, 2)
      .Add("speed", fix.speed, 3)
      .Add("speed_kmh", fix.speed ? std::optional<double>(*fix.speed * 3.6) : std::nullopt, 2)
      .Add("mode", fix.mode)
      .Add("pdop", fix.pdop, 2)
      .Add("used", fix.used)
      .Add("in_view", fix.inView)
      .Add("text", line)
      .Text();
}

// A satellite is matched with the used ones by its id, not by its printed label. The size is cast
// to int because an unsigned size would fit several Add overloads equally well.
std::string SkyJson(const decode::ShownSky& sky, const decode::UsedSatellites& used) {
  std::vector<JsonObject> satellites;
  for (const decode::SkySatellite* shown : sky) {
    const decode::SkySatellite& satellite = *shown;
    satellites.push_back(JsonObject()
                             .Add("id", satellite.label)
                             .Add("elevation", satellite.elevationNumber, 0)
                             .Add("azimuth", satellite.azimuthNumber, 0)
                             .Add("snr", satellite.snrNumber, 0)
                             .Add("used", used.Contains(satellite.id)));
  }
  return JsonObject()
      .Add("class", "sky")
      .Add("in_view", static_cast<int>(sky.size()))
      .AddRaw("satellites", JsonArray(satellites))
      .Text();
}

}  // namespace quelmar::ctl
