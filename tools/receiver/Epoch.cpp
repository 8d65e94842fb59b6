#include "Epoch.h"

#include <algorithm>

#include "NmeaSentences.h"

namespace quelmar::receiver {
namespace {

// Each system's GSV talker and NMEA 4.10 system id; SBAS goes with GPS.
struct SystemOutput {
  GnssSystem system;
  const char* gsvTalker;
  int systemId;
};
constexpr SystemOutput kSystems[] = {{GnssSystem::Gps, "GP", 1},
                                     {GnssSystem::Glonass, "GL", 2},
                                     {GnssSystem::Galileo, "GA", 3},
                                     {GnssSystem::Beidou, "GB", 4}};

std::vector<SatelliteView> OfSystem(const std::vector<SatelliteView>& all, GnssSystem system) {
  std::vector<SatelliteView> chosen;
  for (const SatelliteView& s : all) {
    const GnssSystem own = s.system == GnssSystem::Sbas ? GnssSystem::Gps : s.system;
    if (own == system) chosen.push_back(s);
  }
  return chosen;
}

void Append(std::vector<std::string>& to, std::vector<std::string> more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

std::vector<std::string> EpochSentences(const FixSnapshot& fix, const OutputRates& rates,
                                        long fixIndex, EpochFormat format) {
  const bool multi = format.talker == Talker::GN;
  const std::string_view position = multi ? "GN" : "GP";
  const auto due = [&](Sentence s) { return rates.DueAt(s, fixIndex); };
  // GPS always; GLONASS with GN; Galileo and BeiDou when they are in view.
  std::vector<SystemOutput> systems;
  for (const SystemOutput& out : kSystems) {
    const bool inView = !OfSystem(fix.satellites, out.system).empty();
    if (out.system == GnssSystem::Gps || (multi && (out.system == GnssSystem::Glonass || inView)))
      systems.push_back(out);
  }
  const auto id = [&](int value) { return format.nmea410 ? std::optional(value) : std::nullopt; };
  std::vector<std::string> out;
  if (due(Sentence::GGA)) out.push_back(Gga(fix, position));
  if (due(Sentence::GLL)) out.push_back(Gll(fix, position));
  if (due(Sentence::GSA)) {
    for (const SystemOutput& s : systems)
      out.push_back(Gsa(fix, position, s.system, id(s.systemId)));
  }
  if (due(Sentence::GSV)) {
    for (const SystemOutput& s : systems)
      Append(out, GsvCycle(OfSystem(fix.satellites, s.system), s.gsvTalker, id(1)));
  }
  if (due(Sentence::RMC)) out.push_back(Rmc(fix, position));
  if (due(Sentence::MCHN)) out.push_back(ChannelStatus(fix));
  if (due(Sentence::VTG)) out.push_back(Vtg(fix, position));
  if (due(Sentence::ZDA)) out.push_back(Zda(fix, position));
  return out;
}

}  // namespace quelmar::receiver
