#include "NmeaSentences.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "NmeaFrame.h"
#include "Printf.h"

namespace quelmar::receiver {
namespace {

constexpr double kKnotsPerKmh = 1 / 1.852;
constexpr double kGeoidSeparation = 47.9;
constexpr int kChannels = 32;
constexpr int kSatellitesPerGsv = 4;

std::tm UtcParts(double utc) {
  const auto seconds = static_cast<std::time_t>(std::floor(utc));
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  return parts;
}

// hhmmss.sss
std::string TimeField(double utc) {
  auto millis = static_cast<long>(std::lround((utc - std::floor(utc)) * 1000));
  double whole = std::floor(utc);
  if (millis >= 1000) {
    millis -= 1000;
    whole += 1;
  }
  const std::tm t = UtcParts(whole);
  return Printf("%02d%02d%02d.%03ld", t.tm_hour, t.tm_min, t.tm_sec, millis);
}

std::string DateField(double utc) {
  const std::tm t = UtcParts(utc);
  return Printf("%02d%02d%02d", t.tm_mday, t.tm_mon + 1, t.tm_year % 100);
}

// ddmm.mmmm,N or dddmm.mmmm,E, rounded in ten-thousandths of a minute so 60.0000 never shows.
std::string Coordinate(double degrees, int degreeDigits, char positive, char negative) {
  const long long units = std::llround(std::abs(degrees) * 60 * 10000);
  const long long whole = units / 600000;
  const long long minutes = units % 600000;
  return Printf("%0*lld%02lld.%04lld,%c", degreeDigits, whole, minutes / 10000, minutes % 10000,
                degrees < 0 ? negative : positive);
}

std::string LatLon(const FixSnapshot& fix) {
  return Coordinate(fix.position.latitude, 2, 'N', 'S') + "," +
         Coordinate(fix.position.longitude, 3, 'E', 'W');
}

bool Fixed(const FixSnapshot& fix) {
  return fix.mode != FixMode::NoFix;
}

// The mode indicator of NMEA 2.3: autonomous, differential, or not valid.
char ModeIndicator(const FixSnapshot& fix) {
  if (!Fixed(fix)) return 'N';
  return fix.differential ? 'D' : 'A';
}

int UsedCount(const FixSnapshot& fix) {
  return static_cast<int>(std::count_if(fix.satellites.begin(), fix.satellites.end(),
                                        [](const SatelliteView& s) { return s.used; }));
}

std::string Optional(const std::optional<int>& value, const char* format) {
  return value ? Printf(format, *value) : std::string();
}

}  // namespace

// $GPGGA,202640.000,4404.1306,N,12118.8515,W,2,10,0.98,1127.7,M,-19.6,M,0000,0000*6C
std::string Gga(const FixSnapshot& fix, std::string_view talker) {
  const std::string time = TimeField(fix.utc);
  if (!Fixed(fix))
    return FrameSentence(Printf("%.2sGGA,%s,,,,,0,0,,,M,,M,,", talker.data(), time.c_str()));
  const int quality = fix.differential ? 2 : 1;
  // Differential fixes carry the age of the corrections and the station, as MTK gives them.
  const char* differential = fix.differential ? "0000,0000" : ",";
  return FrameSentence(Printf("%.2sGGA,%s,%s,%d,%d,%.2f,%.1f,M,%.1f,M,%s", talker.data(),
                              time.c_str(), LatLon(fix).c_str(), quality, UsedCount(fix),
                              fix.dop.hdop, fix.position.altitude, kGeoidSeparation, differential));
}

// $GPGLL,4404.1306,N,12118.8515,W,202640.000,A,A*hh
std::string Gll(const FixSnapshot& fix, std::string_view talker) {
  const std::string time = TimeField(fix.utc);
  if (!Fixed(fix)) return FrameSentence(Printf("%.2sGLL,,,,,%s,V,N", talker.data(), time.c_str()));
  return FrameSentence(Printf("%.2sGLL,%s,%s,A,%c", talker.data(), LatLon(fix).c_str(),
                              time.c_str(), ModeIndicator(fix)));
}

// $GPRMC,202640.000,A,4404.1306,N,12118.8515,W,0.03,225.97,130415,,,D*73
std::string Rmc(const FixSnapshot& fix, std::string_view talker) {
  const std::string time = TimeField(fix.utc);
  const std::string date = DateField(fix.utc);
  if (!Fixed(fix)) {
    return FrameSentence(
        Printf("%.2sRMC,%s,V,,,,,0.00,0.00,%s,,,N", talker.data(), time.c_str(), date.c_str()));
  }
  return FrameSentence(Printf("%.2sRMC,%s,A,%s,%.2f,%.2f,%s,,,%c", talker.data(), time.c_str(),
                              LatLon(fix).c_str(), fix.speedKmh * kKnotsPerKmh, fix.courseDegrees,
                              date.c_str(), ModeIndicator(fix)));
}

// $GPVTG,225.97,T,,M,0.03,N,0.06,K,A*hh
std::string Vtg(const FixSnapshot& fix, std::string_view talker) {
  if (!Fixed(fix)) return FrameSentence(Printf("%.2sVTG,0.00,T,,M,0.00,N,0.00,K,N", talker.data()));
  return FrameSentence(Printf("%.2sVTG,%.2f,T,,M,%.2f,N,%.2f,K,%c", talker.data(),
                              fix.courseDegrees, fix.speedKmh * kKnotsPerKmh, fix.speedKmh,
                              ModeIndicator(fix)));
}

// $GPZDA,202640.000,13,04,2015,,*54
std::string Zda(const FixSnapshot& fix, std::string_view talker) {
  const std::tm t = UtcParts(fix.utc);
  return FrameSentence(Printf("%.2sZDA,%s,%02d,%02d,%04d,,", talker.data(),
                              TimeField(fix.utc).c_str(), t.tm_mday, t.tm_mon + 1,
                              t.tm_year + 1900));
}

// $GPGSA,A,3,20,16,09,03,07,10,23,19,27,30,,,1.64,0.98,1.31*05
std::string Gsa(const FixSnapshot& fix, std::string_view talker, GnssSystem system,
                std::optional<int> systemId) {
  const int type = fix.mode == FixMode::Fix3D ? 3 : fix.mode == FixMode::Fix2D ? 2 : 1;
  std::string body = Printf("%.2sGSA,A,%d", talker.data(), type);
  int listed = 0;
  for (const SatelliteView& s : fix.satellites) {
    if (s.used && s.system == system && listed < 12) {
      body += Printf(",%02d", s.prn);
      ++listed;
    }
  }
  for (; listed < 12; ++listed) body += ',';
  if (Fixed(fix)) {
    body += Printf(",%.2f,%.2f,%.2f", fix.dop.pdop, fix.dop.hdop, fix.dop.vdop);
  } else {
    body += ",,,";
  }
  if (systemId) body += Printf(",%d", *systemId);
  return FrameSentence(body);
}

// $GPGSV,3,1,12,09,88,089,31,07,60,281,44,23,55,123,33,10,44,274,32*78
std::vector<std::string> GsvCycle(const std::vector<SatelliteView>& satellites,
                                  std::string_view talker, std::optional<int> signalId) {
  const int count = static_cast<int>(satellites.size());
  const int total = std::max(1, (count + kSatellitesPerGsv - 1) / kSatellitesPerGsv);
  std::vector<std::string> cycle;
  for (int number = 1; number <= total; ++number) {
    std::string body = Printf("%.2sGSV,%d,%d,%02d", talker.data(), total, number, count);
    const int first = (number - 1) * kSatellitesPerGsv;
    for (int i = first; i < std::min(count, first + kSatellitesPerGsv); ++i) {
      const SatelliteView& s = satellites[static_cast<std::size_t>(i)];
      body += Printf(",%02d,%s,%s,%s", s.prn, Optional(s.elevation, "%02d").c_str(),
                     Optional(s.azimuth, "%03d").c_str(), Optional(s.snr, "%02d").c_str());
    }
    if (signalId) body += Printf(",%d", *signalId);
    cycle.push_back(FrameSentence(body));
  }
  return cycle;
}

// $PMTKCHN,21422,28522,26482,...,32001*43
std::string ChannelStatus(const FixSnapshot& fix) {
  std::vector<SatelliteView> channels = fix.satellites;
  std::stable_partition(channels.begin(), channels.end(),
                        [](const SatelliteView& s) { return s.snr.has_value(); });
  // Idle channels search for the GPS satellites not in view.
  for (int prn = 1; prn <= 32 && static_cast<int>(channels.size()) < kChannels; ++prn) {
    const bool listed = std::any_of(channels.begin(), channels.end(),
                                    [prn](const SatelliteView& s) { return s.prn == prn; });
    if (listed) continue;
    SatelliteView idle;
    idle.prn = prn;
    channels.push_back(idle);
  }
  std::string body = "PMTKCHN";
  for (int i = 0; i < kChannels && i < static_cast<int>(channels.size()); ++i) {
    const SatelliteView& s = channels[static_cast<std::size_t>(i)];
    body += Printf(",%02d%02d%d", s.prn % 100, s.snr.value_or(0), s.snr ? 2 : 1);
  }
  return FrameSentence(body);
}

}  // namespace quelmar::receiver
