// Sky reports and fixes at any times, the clock going forward, to the window's edge, past it and
// back, and the tracks read now and then: the survey's history, which puts the reports into the
// tracks when they are read, keeps what the plain way keeps at every report.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <string>

#include "PlainHistory.h"
#include "survey/History.h"

using namespace quelmar;

namespace {

using decode::GnssSystem;

// In bar order, with one satellite twice, as two sources may report it.
const decode::SatelliteId kSatellites[] = {{GnssSystem::GpsSbas, 3}, {GnssSystem::GpsSbas, 7},
                                           {GnssSystem::GpsSbas, 7}, {GnssSystem::GpsSbas, 140},
                                           {GnssSystem::Glonass, 1}, {GnssSystem::Galileo, 5},
                                           {GnssSystem::Beidou, 20}, {GnssSystem::Qzss, 2}};

void Check(const survey::History& history, const testing::PlainHistory& plain) {
  if (!testing::DifferenceOf(history, plain).empty()) std::abort();
}

}  // namespace

// Each pair of bytes is one step. The first byte's two low bits choose a sky report, a fix, a
// reading or a sky report out of bar order; the next two how the clock moves, by its high four
// bits; the second byte which satellites the sky holds and their signals.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  survey::History history;
  testing::PlainHistory plain;
  std::deque<decode::SkySatellite> satellites;
  double time = 0;
  for (std::size_t at = 0; at + 1 < size; at += 2) {
    const unsigned step = data[at], which = data[at + 1], amount = step >> 4;
    switch ((step >> 2) & 3) {
      case 0:
        time += amount;
        break;
      case 1:
        time += survey::History::kWindowSeconds;
        break;
      case 2:
        time += survey::History::kWindowSeconds + 1 + amount;
        break;
      default:
        time -= 40.0 * amount;
        break;
    }
    const unsigned kind = step & 3;
    if (kind == 1) {
      history.Add({time, 0, 0, std::nullopt, std::nullopt});
      plain.Add(time);
    } else if (kind == 2) {
      Check(history, plain);
    } else {
      decode::ShownSky sky;
      for (unsigned i = 0; i < std::size(kSatellites); ++i) {
        if ((which >> i & 1) == 0) continue;
        auto& satellite = satellites.emplace_back();
        satellite.id = kSatellites[i];
        // A GPS number may come with a leading zero: a track keeps the label it was made with.
        satellite.label = (amount & 1 ? "0" : "") + std::to_string(satellite.id.number);
        if ((which + i) % 3 != 0) satellite.snrNumber = static_cast<double>((which ^ i) % 50);
        sky.push_back(&satellite);
      }
      if (kind == 3) std::reverse(sky.begin(), sky.end());
      history.AddSky(time, sky);
      plain.AddSky(time, sky);
    }
  }
  Check(history, plain);
  return 0;
}
