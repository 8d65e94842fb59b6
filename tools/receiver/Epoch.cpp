#include "Epoch.h"

#include "NmeaSentences.h"

namespace quelmar::receiver {
namespace {

std::vector<SatelliteView> OfSystems(const std::vector<SatelliteView>& all, bool glonass) {
  std::vector<SatelliteView> chosen;
  for (const SatelliteView& s : all) {
    if ((s.system == GnssSystem::Glonass) == glonass) chosen.push_back(s);
  }
  return chosen;
}

void Append(std::vector<std::string>& to, std::vector<std::string> more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

std::vector<std::string> EpochSentences(const FixSnapshot& fix, const OutputRates& rates,
                                        long fixIndex, Talker talker) {
  const bool multi = talker == Talker::GN;
  const std::string_view position = multi ? "GN" : "GP";
  const auto due = [&](Sentence s) { return rates.DueAt(s, fixIndex); };
  std::vector<std::string> out;
  if (due(Sentence::GGA)) out.push_back(Gga(fix, position));
  if (due(Sentence::GLL)) out.push_back(Gll(fix, position));
  if (due(Sentence::GSA)) {
    out.push_back(Gsa(fix, position, GnssSystem::Gps));
    if (multi) out.push_back(Gsa(fix, position, GnssSystem::Glonass));
  }
  if (due(Sentence::GSV)) {
    Append(out, GsvCycle(OfSystems(fix.satellites, false), "GP"));
    if (multi) Append(out, GsvCycle(OfSystems(fix.satellites, true), "GL"));
  }
  if (due(Sentence::RMC)) out.push_back(Rmc(fix, position));
  if (due(Sentence::MCHN)) out.push_back(ChannelStatus(fix));
  if (due(Sentence::VTG)) out.push_back(Vtg(fix, position));
  if (due(Sentence::ZDA)) out.push_back(Zda(fix, position));
  return out;
}

}  // namespace quelmar::receiver
