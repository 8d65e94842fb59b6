#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "Nmea.h"
#include "PlainHistory.h"
#include "decode/Dispatcher.h"
#include "survey/Export.h"
#include "survey/Geodesy.h"
#include "survey/History.h"
#include "survey/Recorder.h"
#include "survey/Statistics.h"
#include "survey/TtffSeries.h"
#include "text/NumberText.h"

namespace quelmar::survey {
namespace {

// Metres per degree at the equator: north a(1 - e^2) pi / 180, east a pi / 180.
constexpr double kNorthMetre = 1 / 110574.2727;
constexpr double kEastMetre = 1 / 111319.4908;

Fix At(double time, double east, double north, double height = 400, FixMode mode = FixMode::ThreeD,
       std::optional<double> pdop = std::nullopt, int used = 8) {
  return {time, mode, {north * kNorthMetre, east * kEastMetre, height}, pdop, used};
}

TEST(TangentPlane, KnownDistancesOnTheEllipsoid) {
  // The meridian's radius of curvature at 47 N makes a degree there 111,171 m; a degree of the
  // parallel is N cos(47) pi / 180 = 76,056 m. Measured on the ellipsoid over a hundredth of a
  // degree, where the plane and the ellipsoid agree to millimetres.
  const Geodetic centre{47, 8.5, 400};
  const auto north = LocalOffset({46.995, 8.5, 0}, {47.005, 8.5, 0});
  EXPECT_NEAR(north.north * 100, 111171, 1);
  EXPECT_NEAR(north.east, 0, 1e-6);
  const auto east = LocalOffset({47, 8.495, 0}, {47, 8.505, 0});
  EXPECT_NEAR(east.east * 100, 76056, 1);
  // A point straight above is all up.
  const auto up = LocalOffset(centre, {47, 8.5, 500});
  EXPECT_NEAR(up.up, 100, 1e-6);
  EXPECT_NEAR(std::hypot(up.east, up.north), 0, 1e-6);
}

TEST(TangentPlane, EcefRoundTripsEverywhere) {
  for (const Geodetic p : {Geodetic{47.3769, 8.5417, 408}, Geodetic{-33.9, -70.7, 520},
                           Geodetic{0, 179.9999, -20}, Geodetic{89.999, 0, 0}}) {
    const Geodetic back = ToGeodetic(ToEcef(p));
    EXPECT_NEAR(back.latitude, p.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, p.longitude, 1e-9);
    EXPECT_NEAR(back.height, p.height, 1e-4);
  }
}

TEST(Statistics, FourFixesWorkedByHand) {
  // Offsets (3,0) (-3,0) (0,4) (0,-4): mean at the origin, distances 3 3 4 4. CEP50 holds two
  // of four (3 m), CEP95 all four (4 m); var_e = 18/4, var_n = 32/4, 2DRMS = 2 sqrt(12.5).
  const std::vector<Fix> fixes{At(0, 3, 0, 400, FixMode::ThreeD, 1.2, 7),
                               At(1, -3, 0, 402, FixMode::ThreeD, 3.0, 12),
                               At(2, 0, 0, 0, FixMode::None),  // left out, counted
                               At(3, 0, 4, 404, FixMode::ThreeD, 1.8, 9),
                               At(5, 0, -4, 999, FixMode::TwoD, 2.0, 8)};  // no altitude
  const Summary s = Summarise(fixes);
  EXPECT_EQ(s.fixes, 4);
  EXPECT_EQ(s.twoD, 1);
  EXPECT_EQ(s.withoutFix, 1);
  EXPECT_DOUBLE_EQ(s.spanSeconds, 5);
  EXPECT_NEAR(s.mean.latitude, 0, 1e-9);
  EXPECT_NEAR(s.mean.longitude, 0, 1e-9);
  EXPECT_NEAR(s.cep50, 3, 1e-3);
  EXPECT_NEAR(s.cep95, 4, 1e-3);
  EXPECT_NEAR(s.drms2, 2 * std::sqrt(12.5), 1e-3);
  EXPECT_NEAR(*s.altitudeMean, 402, 1e-9);
  EXPECT_NEAR(*s.altitudeDeviation, std::sqrt(8.0 / 3), 1e-9);
  EXPECT_NEAR(*s.pdopMedian, 1.9, 1e-12);
  EXPECT_NEAR(*s.usedMedian, 8.5, 1e-12);
  ASSERT_EQ(s.points.size(), 4u);
  EXPECT_TRUE(s.points[3].twoD);
  EXPECT_NEAR(s.points[3].north, -4, 1e-3);
}

TEST(Statistics, ThreeFixesWorkedByHand) {
  // (0,0) (6,0) (0,6): mean (2,2), distances sqrt 8, sqrt 20, sqrt 20; var_e = var_n = 24/3.
  const std::vector<Fix> fixes{At(0, 0, 0), At(1, 6, 0), At(2, 0, 6)};
  const Summary s = Summarise(fixes);
  EXPECT_NEAR(s.points[0].east, -2, 1e-3);
  EXPECT_NEAR(s.points[0].north, -2, 1e-3);
  EXPECT_NEAR(s.cep50, std::sqrt(20), 1e-3);
  EXPECT_NEAR(s.cep95, std::sqrt(20), 1e-3);
  EXPECT_NEAR(s.drms2, 8, 1e-3);
  EXPECT_FALSE(s.pdopMedian);
}

TEST(Statistics, NoFixOneFixAndTheAntimeridian) {
  const Summary none = Summarise(std::vector<Fix>{At(0, 0, 0, 0, FixMode::None)});
  EXPECT_EQ(none.fixes, 0);
  EXPECT_EQ(none.withoutFix, 1);
  EXPECT_FALSE(none.altitudeMean);

  const Summary one = Summarise(std::vector<Fix>{At(0, 5, 5)});
  EXPECT_NEAR(one.cep95, 0, 1e-6);
  EXPECT_NEAR(one.drms2, 0, 1e-6);
  EXPECT_EQ(*one.altitudeDeviation, 0);

  // Two fixes 2 m apart on either side of 180 degrees: the mean lies between them, not at 0.
  std::vector<Fix> across{At(0, 0, 0), At(1, 0, 0)};
  across[0].position.longitude = 180 - 1 * kEastMetre;
  across[1].position.longitude = -180 + 1 * kEastMetre;
  const Summary s = Summarise(across);
  EXPECT_NEAR(std::abs(s.mean.longitude), 180, 1e-6);
  EXPECT_NEAR(s.drms2, 2, 1e-3);
}

TEST(Statistics, GaussianNoiseMatchesItsKnownRadii) {
  // 600 fixes with independent normal errors of 3 m east and north. The bound is four standard
  // errors of each estimate at n = 600: for a quantile sqrt(p(1-p)/n) / f(r_p) with the Rayleigh
  // density f (CEP50 0.104 m, CEP95 0.218 m), for 2DRMS 2DRMS / sqrt(4n) (0.173 m).
  constexpr double sigma = 3;
  std::mt19937 random(2027);
  std::normal_distribution<double> noise(0, sigma);
  std::vector<Fix> fixes;
  for (int i = 0; i < 600; ++i) {
    const double east = noise(random), north = noise(random);
    fixes.push_back({double(i),
                     FixMode::ThreeD,
                     {47.3769 + north / 111171, 8.5417 + east / 76056, 408},
                     {},
                     8});
  }
  const Summary s = Summarise(fixes);
  EXPECT_NEAR(s.cep50, 1.1774 * sigma, 4 * 0.104);
  EXPECT_NEAR(s.cep95, 2.4477 * sigma, 4 * 0.218);
  EXPECT_NEAR(s.drms2, 2.8284 * sigma, 4 * 0.173);
  std::printf("600 fixes at 3 m: CEP50 %.3f m (%.3f), CEP95 %.3f m (%.3f), 2DRMS %.3f m (%.3f)\n",
              s.cep50, 1.1774 * sigma, s.cep95, 2.4477 * sigma, s.drms2, 2.8284 * sigma);
}

// The recorder over decoded sentences: an epoch from its GGA, completed by its GSA.
struct EpochRow {
  const char* legend;
  const char* gga;
  const char* gsa;
  FixMode mode;
  double latitude, longitude, height;
  double pdop = 2.1;
};

const EpochRow kEpochRows[] = {
    {"3D fix", "GPGGA,120000.000,4722.6140,N,00832.5020,E,1,08,1.0,408.0,M,48.0,M,,",
     "GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,2.10,1.00,1.80", FixMode::ThreeD, 47.3769, 8.54170,
     408},
    {"3D fix below sea level", "GPGGA,120000.000,3130.0000,N,03530.0000,E,1,08,1.0,-415.5,M,,M,,",
     "GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,2.10,1.00,1.80", FixMode::ThreeD, 31.5, 35.5, -415.5},
    {"3D fix, the first's place, another height and PDOP",
     "GPGGA,120000.000,4722.6140,N,00832.5020,E,1,08,1.0,408.5,M,48.0,M,,",
     "GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,3.40,1.00,1.80", FixMode::ThreeD, 47.3769, 8.54170,
     408.5, 3.4},
    {"2D fix, south and west", "GPGGA,120000.000,3354.0000,S,07042.0000,W,1,04,1.0,,M,,M,,",
     "GPGSA,A,2,01,02,03,04,,,,,,,,,2.10,1.00,1.80", FixMode::TwoD, -33.9, -70.7, 0},
    {"no fix", "GPGGA,120000.000,,,,,0,00,,,M,,M,,", "GPGSA,A,1,,,,,,,,,,,,,,,", FixMode::None, 0,
     0, 0},
    {"minutes out of range", "GPGGA,120000.000,4799.0000,N,00832.5020,E,1,08,1.0,408.0,M,,M,,",
     "GPGSA,A,3,01,02,03,04,,,,,,,,,2.10,1.00,1.80", FixMode::None, 0, 0, 0},
    {"no hemisphere", "GPGGA,120000.000,4722.6140,,00832.5020,E,1,08,1.0,408.0,M,,M,,",
     "GPGSA,A,3,01,02,03,04,,,,,,,,,2.10,1.00,1.80", FixMode::None, 0, 0, 0},
    {"the 3D fix's coordinates, no fix", "GPGGA,120000.000,4722.6140,N,00832.5020,E,0,00,,,M,,M,,",
     "GPGSA,A,1,,,,,,,,,,,,,,,", FixMode::None, 0, 0, 0},
};

// The epochs a recorder completes from the sentences, each dispatched into `state`.
std::vector<Fix> Epochs(Recorder& recorder, decode::SentenceDispatcher& dispatcher,
                        decode::ReceiverState& state, const std::vector<std::string>& sentences) {
  std::vector<Fix> epochs;
  for (const std::string& s : sentences) {
    const auto changes = dispatcher.Dispatch(s);
    EXPECT_TRUE(changes);
    if (!changes) continue;
    if (auto epoch = recorder.Heard(dispatcher.Fields(), *changes, state, 7).epoch)
      epochs.push_back(*epoch);
  }
  return epochs;
}

TEST(Recorder, EpochsFromDecodedSentences) {
  using testing::Sentence;
  for (const EpochRow& row : kEpochRows) {
    SCOPED_TRACE(row.legend);
    decode::ReceiverState state;
    decode::SentenceDispatcher dispatcher(state, {});
    Recorder recorder;
    const auto epochs = Epochs(recorder, dispatcher, state, {Sentence(row.gga), Sentence(row.gsa)});
    ASSERT_EQ(epochs.size(), 1u);
    EXPECT_EQ(epochs[0].mode, row.mode);
    if (row.mode == FixMode::None) continue;
    EXPECT_NEAR(epochs[0].position.latitude, row.latitude, 1e-6);
    EXPECT_NEAR(epochs[0].position.longitude, row.longitude, 1e-6);
    EXPECT_EQ(epochs[0].position.height, row.height);
    EXPECT_EQ(epochs[0].pdop, row.pdop);
    EXPECT_EQ(recorder.Recent().Samples().size(), 1u);
  }
}

// What was read for earlier sentences is kept only for the same texts: after every other epoch,
// and after an RMC of the same or other coordinates, each epoch is the one a new recorder makes.
TEST(Recorder, EpochsAfterOthersAsFromTheirOwnSentences) {
  using testing::Sentence;
  const std::string rmcs[] = {
      Sentence("GPRMC,120000.000,A,4722.6140,N,00832.5020,E,0.0,0.0,010125,,,A"),
      Sentence("GPRMC,120000.000,A,3354.0000,S,07042.0000,W,0.0,0.0,010125,,,A"),
      Sentence("GPRMC,120000.000,V,,,,,,,010125,,,N"),
  };
  decode::ReceiverState state;
  decode::SentenceDispatcher dispatcher(state, {});
  Recorder recorder;
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& rmc : rmcs) {
      for (const EpochRow& row : kEpochRows) {
        SCOPED_TRACE(std::string(row.legend) + " after " + rmc);
        decode::ReceiverState freshState;
        decode::SentenceDispatcher freshDispatcher(freshState, {});
        Recorder fresh;
        const std::vector<std::string> sentences = {Sentence(row.gga), Sentence(row.gsa)};
        const auto expected = Epochs(fresh, freshDispatcher, freshState, sentences);
        Epochs(recorder, dispatcher, state, {rmc});
        const auto epochs = Epochs(recorder, dispatcher, state, sentences);
        ASSERT_EQ(epochs.size(), 1u);
        ASSERT_EQ(expected.size(), 1u);
        EXPECT_EQ(epochs[0].mode, expected[0].mode);
        EXPECT_EQ(epochs[0].position.latitude, expected[0].position.latitude);
        EXPECT_EQ(epochs[0].position.longitude, expected[0].position.longitude);
        EXPECT_EQ(epochs[0].position.height, expected[0].position.height);
        EXPECT_EQ(epochs[0].pdop, expected[0].pdop);
        EXPECT_EQ(epochs[0].used, expected[0].used);
      }
    }
  }
}

// Each system's cycle changes the sky within one fix; the history takes one sample of it an
// epoch, timed when it last changed, with the satellites every GSA of that fix used.
TEST(Recorder, SamplesTheSkyOncePerEpoch) {
  using testing::Sentence;
  decode::ReceiverState state;
  decode::SentenceDispatcher dispatcher(state, {});
  Recorder recorder;
  const std::pair<double, const char*> heard[] = {
      {1.0, "GPGGA,120000.000,4722.6140,N,00832.5020,E,1,02,1.0,408.0,M,48.0,M,,"},
      {1.1, "GPGSA,A,3,07,,,,,,,,,,,,2.10,1.00,1.80"},
      {1.15, "GLGSA,A,3,70,,,,,,,,,,,,2.10,1.00,1.80"},
      {1.2, "GPGSV,1,1,01,07,45,090,40"},
      {1.3, "GLGSV,1,1,01,70,30,180,35"},
      {2.0, "GPGGA,120001.000,4722.6140,N,00832.5020,E,1,02,1.0,408.0,M,48.0,M,,"},
      {2.1, "GPGSA,A,3,07,,,,,,,,,,,,2.10,1.00,1.80"},
      {2.15, "GLGSA,A,3,70,,,,,,,,,,,,2.10,1.00,1.80"},
  };
  for (const auto& [now, body] : heard) {
    const auto changes = dispatcher.Dispatch(Sentence(body));
    ASSERT_TRUE(changes);
    recorder.Heard(dispatcher.Fields(), *changes, state, now);
  }
  const auto& tracks = recorder.Recent().Tracks();
  ASSERT_EQ(tracks.size(), 2u);
  for (const auto& track : tracks) {
    SCOPED_TRACE(track.label);
    ASSERT_EQ(track.points.size(), 1u);
    EXPECT_EQ(track.points[0].time, 1.3);
  }
  EXPECT_EQ(tracks[0].points[0].snr, 40);
  const auto& samples = recorder.Recent().Samples();
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[1].inView, 2);
  EXPECT_EQ(samples[1].meanSnrUsed, 37.5);  // of both used, each system's GSA counted
}

TEST(TtffSeries, RunsFixesLimitsAndStop) {
  using Event = TtffSeries::Event;
  using Action = TtffSeries::Action;
  TtffSeries series({RestartKind::Cold, 3, 30});
  EXPECT_EQ(series.Begin(100), Action::SendRestart);
  // A 3D fix before the receiver took the restart is the state before it.
  EXPECT_EQ(series.On(Event::Epoch, 100.5, FixMode::ThreeD), Action::None);
  EXPECT_EQ(series.On(Event::ReceiverStarted, 101), Action::None);
  EXPECT_EQ(series.On(Event::Epoch, 110, FixMode::TwoD), Action::None);
  EXPECT_EQ(series.On(Event::Epoch, 112, FixMode::ThreeD), Action::SendRestart);  // run 1: 12 s
  // Run 2 never fixes: the limit ends it, taken as failed.
  EXPECT_EQ(series.On(Event::Epoch, 113, FixMode::None), Action::None);
  EXPECT_EQ(series.On(Event::Tick, 142), Action::None);
  EXPECT_EQ(series.On(Event::Tick, 142.5), Action::SendRestart);
  // Run 3: taken through an epoch without fix, no start-up message.
  EXPECT_EQ(series.On(Event::Epoch, 143, FixMode::None), Action::None);
  EXPECT_EQ(series.On(Event::Epoch, 150.5, FixMode::ThreeD), Action::Finished);
  EXPECT_EQ(series.State(), TtffSeries::Phase::Finished);
  ASSERT_EQ(series.Runs().size(), 3u);
  EXPECT_DOUBLE_EQ(*series.Runs()[0], 12);
  EXPECT_FALSE(series.Runs()[1]);
  EXPECT_DOUBLE_EQ(*series.Runs()[2], 8);
  EXPECT_EQ(series.Failed(), 1);
  EXPECT_DOUBLE_EQ(*series.Median(), 10);
  EXPECT_EQ(series.On(Event::Epoch, 151, FixMode::ThreeD), Action::None);  // over: ignored

  TtffSeries stopped({RestartKind::Hot, 20, 180});
  EXPECT_EQ(stopped.On(Event::Stop, 0), Action::None);  // not begun
  stopped.Begin(0);
  EXPECT_EQ(stopped.On(Event::Stop, 1), Action::Finished);
  EXPECT_TRUE(stopped.Stopped());
  EXPECT_TRUE(stopped.Runs().empty());
  EXPECT_FALSE(stopped.Median());
  EXPECT_EQ(stopped.Begin(2), Action::None);
}

}  // namespace
}  // namespace quelmar::survey

namespace quelmar::survey {
namespace {

TEST(SurveyExport, FixesAndHistoryAsCsv) {
  const std::vector<Fix> fixes{At(10, 3, 0, 400, FixMode::ThreeD, 1.25, 7),
                               At(11, 0, 0, 0, FixMode::None, std::nullopt, 0),
                               At(12, -3, 0, 999, FixMode::TwoD, std::nullopt, 4)};
  EXPECT_EQ(FixesCsv(fixes),
            "time_s,mode,latitude,longitude,altitude_m,east_m,north_m,pdop,used\n"
            "0.000,3D,0.00000000,0.00002695,400.00,3.000,0.000,1.25,7\n"
            "1.000,none,,,,,,,0\n"
            "2.000,2D,0.00000000,-0.00002695,,-3.000,0.000,,4\n");
  History history;
  history.Add({100, 8, 12, 1.5, 41.25});
  history.Add({101, 0, 3, std::nullopt, std::nullopt});
  EXPECT_EQ(HistoryCsv(history),
            "time_s,used,in_view,pdop,mean_snr_used\n"
            "0.000,8,12,1.50,41.2\n"
            "1.000,0,3,,\n");
}

TEST(SurveyHistory, KeepsTenMinutesOfEachSatellite) {
  History history;
  std::deque<decode::SkySatellite> satellites;  // the cycles' storage, which the sky points into
  const auto sky = [&](std::vector<std::pair<int, const char*>> reports) {
    decode::ShownSky shown;
    for (auto [number, snr] : reports) {
      auto& satellite = satellites.emplace_back();
      satellite.id = {decode::GnssSystem::GpsSbas, number};
      satellite.label = std::to_string(number);
      satellite.snrNumber = text::FieldNumber(snr);
      shown.push_back(&satellites.back());
    }
    return shown;
  };
  history.AddSky(0, sky({{7, "40"}, {3, ""}}));
  history.AddSky(300, sky({{7, "42"}}));
  ASSERT_EQ(history.Tracks().size(), 2u);
  EXPECT_EQ(history.Tracks()[0].label, "3");        // in the bars' order
  EXPECT_FALSE(history.Tracks()[0].points[0].snr);  // in view, not tracked
  history.AddSky(601, sky({{7, "44"}}));
  // Satellite 3 was last seen more than ten minutes before: gone; 7 keeps its last two reports.
  ASSERT_EQ(history.Tracks().size(), 1u);
  EXPECT_EQ(history.Tracks()[0].points.size(), 2u);
  EXPECT_EQ(history.Tracks()[0].points.back().snr, 44);
}

using testing::PlainHistory;

void ExpectSame(const History& history, const PlainHistory& plain) {
  EXPECT_EQ(testing::DifferenceOf(history, plain), "");
}

// Satellites that rise and set across four systems, reported to a history and to the plain way
// alike. A GPS number comes now and then with a leading zero, as a receiver may send it.
struct RandomSky {
  std::mt19937 random{24};
  std::deque<decode::SkySatellite> satellites;
  std::vector<decode::SatelliteId> ids;
  std::vector<bool> visible;
  History history;
  PlainHistory plain;

  RandomSky() {
    for (auto system : {decode::GnssSystem::GpsSbas, decode::GnssSystem::Glonass,
                        decode::GnssSystem::Galileo, decode::GnssSystem::Beidou})
      for (int number = 1; number <= 12; ++number) ids.push_back({system, number});
    visible.resize(ids.size());
  }

  void Report(double time, const std::vector<std::size_t>& which) {
    decode::ShownSky shown;
    for (std::size_t i : which) {
      auto& satellite = satellites.emplace_back();
      satellite.id = ids[i];
      satellite.label = std::to_string(static_cast<int>(ids[i].system)) +
                        (random() % 8 == 0 ? "/0" : "/") + std::to_string(ids[i].number);
      if (random() % 4 != 0) satellite.snrNumber = static_cast<double>(random() % 50);
      shown.push_back(&satellite);
    }
    history.AddSky(time, shown);
    plain.AddSky(time, shown);
  }

  void Fix(double time) {
    history.Add({time, 0, 0, std::nullopt, std::nullopt});
    plain.Add(time);
  }

  // A fix or a sky, the sky now and then out of bar order; the clock sometimes jumps past the
  // window or to its very edge, and goes back by up to `back` seconds.
  void Step(double& time, int back) {
    const auto jump = random() % 20;
    time += jump == 0   ? 700
            : jump == 1 ? History::kWindowSeconds
                        : static_cast<double>(random() % 40);
    if (back > 0 && random() % 25 == 0) time -= static_cast<double>(random() % back);
    if (random() % 3 == 0) return Fix(time);
    std::vector<std::size_t> sky;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (random() % 10 == 0) visible[i] = !visible[i];
      if (visible[i]) sky.push_back(i);
    }
    if (random() % 10 == 0) std::shuffle(sky.begin(), sky.end(), random);
    Report(time, sky);
  }
};

// Fixes come with and without a sky, and one satellite reports at 20 Hz past kMostPoints: the
// history keeps what the plain way keeps, read after every step.
TEST(SurveyHistory, KeepsWhatEveryTrackWalkedAtEveryReportKeeps) {
  RandomSky sky;
  double time = 0;
  for (int step = 0; step < 600; ++step) {
    sky.Step(time, 0);
    ExpectSame(sky.history, sky.plain);
    if (HasFailure()) return;
  }
  for (std::size_t n = 0; n <= History::kMostPoints + 10; ++n) sky.Report(time += 0.05, {3});
  sky.Fix(time + History::kWindowSeconds - 0.2);
  ExpectSame(sky.history, sky.plain);
}

// The reports wait for a reading: read now and then, with the clock in order and out of it, the
// history keeps what the plain way keeps. Out of order, a report older than the window's edge or
// the report before it is put in at once from then on.
TEST(SurveyHistory, KeepsTheSameReadSeldomAndOutOfTimeOrder) {
  const struct {
    const char* name;
    int readEvery;
    int back;  // seconds the clock may go back
  } cases[] = {{"in order", 37, 0}, {"back within the window", 11, 300}, {"back past it", 7, 2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RandomSky sky;
    double time = 0;
    for (int step = 0; step < 1500; ++step) {
      sky.Step(time, c.back);
      if (step % c.readEvery == 0) ExpectSame(sky.history, sky.plain);
      if (HasFailure()) return;
    }
    ExpectSame(sky.history, sky.plain);
  }
  // After the report before it, but behind the window's edge that a fix has moved on: kept until
  // a later edge passes it.
  RandomSky sky;
  sky.Report(0, {1});
  sky.Fix(700);
  sky.Report(50, {1, 2});
  ExpectSame(sky.history, sky.plain);
}

// A stream faster than any receiver: more reports in the window than are kept waiting, then
// fixes alone move the window's edge past some of them.
TEST(SurveyHistory, KeepsTheSamePastTheReportsKeptWaiting) {
  RandomSky sky;
  double time = 0;
  for (std::size_t n = 0; n <= History::kMostReports + 10; ++n)
    sky.Report(time += 0.01, {static_cast<std::size_t>(n % 3), 5});
  sky.Fix(time + History::kWindowSeconds - 100);
  ExpectSame(sky.history, sky.plain);
}

}  // namespace
}  // namespace quelmar::survey
