#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "EpoMaker.h"
#include "Nmea.h"
#include "ReceiverHarness.h"
#include "TempDir.h"

namespace quelmar::testing {
namespace {

// Seconds without fix as on a real receiver, but ten times faster.
receiver::ReceiverOptions FixOptions() {
  receiver::ReceiverOptions options;
  options.fixTimes = {.hot = 2, .warm = 4, .cold = 6, .assisted = 1, .twoD = 2};
  options.timeScale = 10;
  return options;
}

double UtcNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class FixSequence : public ::testing::Test {
 protected:
  std::vector<Fix> Restart(const std::string& command) { return RestartAndFollow(host_, command); }

  RunningReceiver receiver_{FixOptions()};
  Host host_{receiver_.Device()};
};

TEST_F(FixSequence, EachRestartSearchesThenFixes2DThen3D) {
  struct Case {
    const char* command;
    int secondsWithoutFix;
  };
  for (const Case& c : {Case{"PMTK101", 2}, Case{"PMTK102", 4}, Case{"PMTK103", 6}}) {
    SCOPED_TRACE(c.command);
    const std::vector<Fix> fixes = Restart(c.command);
    ASSERT_FALSE(fixes.empty());
    // Fixes fall on whole seconds while the restart does not: one more or less.
    EXPECT_NEAR(Count(fixes, 1), c.secondsWithoutFix, 1);
    EXPECT_NEAR(Count(fixes, 2), 2, 1);
    const Fix& searching = fixes.front();
    EXPECT_EQ(searching.gsaMode, 1);
    EXPECT_EQ(searching.gga[6], "0") << "quality";
    EXPECT_EQ(searching.gga[2], "") << "no latitude yet";
    EXPECT_EQ(searching.gga[4], "") << "no longitude yet";
    EXPECT_EQ(searching.rmc[2], "V");
    const Fix& fixed = fixes.back();
    EXPECT_EQ(fixed.gga[6], "1");
    EXPECT_EQ(fixed.gga[2].size(), 9u) << "ddmm.mmmm";
    EXPECT_EQ(fixed.rmc[2], "A");
  }
}

TEST_F(FixSequence, OnlyAColdStartForgetsWhereTheSatellitesAre) {
  ASSERT_TRUE(host_.Ask("PMTK314,0,1,0,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0"));  // GSV every fix
  for (const auto& [command, known] : {std::pair{"PMTK103", false}, std::pair{"PMTK101", true}}) {
    SCOPED_TRACE(command);
    const std::vector<Fix> fixes = Restart(command);
    ASSERT_GE(fixes.size(), 2u);
    for (const Fix& fix : fixes) {
      ASSERT_GT(fix.gsv.size(), 6u);
      const bool searching = fix.gsaMode == 1;
      EXPECT_EQ(!fix.gsv[5].empty(), known || !searching) << "elevation";
      EXPECT_EQ(!fix.gsv[6].empty(), known || !searching) << "azimuth";
    }
  }
}

TEST_F(FixSequence, SbasCorrectionsMakeTheFixDifferential) {
  Restart("PMTK101");
  ASSERT_TRUE(host_.Ask("PMTK301,2"));
  ASSERT_TRUE(host_.Ask("PMTK313,1"));
  const auto gga = Fields(*host_.WaitForLine("$GPGGA"));
  EXPECT_EQ(gga[6], "2");
  EXPECT_EQ(gga[13], "0000") << "age of the corrections";
  const auto rmc = Fields(*host_.WaitForLine("$GPRMC"));
  EXPECT_EQ(rmc[12], "D");
  ASSERT_TRUE(host_.Ask("PMTK301,0"));
  EXPECT_EQ(Fields(*host_.WaitForLine("$GPGGA"))[6], "1") << "SBAS on but DGPS mode off";
}

TEST(AssistedFixTimes, ValidEpoDataShortensWarmAndColdStartsOnly) {
  struct Case {
    const char* legend;
    double madeDaysAgo;
    const char* command;
    int secondsWithoutFix;
  };
  const Case cases[] = {
      {"cold start, current data", 0, "PMTK103", 1},
      {"warm start, current data", 0, "PMTK102", 1},
      {"hot start is fast anyway", 0, "PMTK101", 2},
      {"cold start, data expired", 30, "PMTK103", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legend);
    TempDir dir;
    const std::string state = dir / "epo-state";
    ASSERT_EQ(receiver::WriteEpoFile(state, 7, UtcNow() - c.madeDaysAgo * 86400), "");
    receiver::ReceiverOptions options = FixOptions();
    options.epoState = state;
    RunningReceiver receiver(options);
    Host host(receiver.Device());
    EXPECT_NEAR(Count(RestartAndFollow(host, c.command), 1), c.secondsWithoutFix, 1);
  }
}

}  // namespace
}  // namespace quelmar::testing

namespace quelmar::testing {
namespace {

// The first `count` GGA positions (latitude and longitude fields) the receiver sends.
std::vector<std::string> Positions(Host& host, int count) {
  std::vector<std::string> positions;
  while (static_cast<int>(positions.size()) < count) {
    const auto line = host.WaitForLine("$GPGGA");
    if (!line) break;
    const auto f = Fields(*line);
    if (f[6] != "0") positions.push_back(f[2] + f[4]);
  }
  return positions;
}

TEST(PositionNoise, TheSeedRepeatsTheSeries) {
  const auto noisy = [](unsigned seed) {
    receiver::ReceiverOptions options;
    options.course.speedKmh = 0;
    options.fixTimes.hot = 0;
    options.timeScale = 10;
    options.noiseMetres = 3;
    options.seed = seed;
    return options;
  };
  RunningReceiver first(noisy(7)), again(noisy(7)), other(noisy(8));
  Host a(first.Device()), b(again.Device()), c(other.Device());
  // Both lines read in turn, so that neither fills while the other is read on a slow machine.
  std::vector<std::string> series, repeated;
  for (int i = 0; i < 12; ++i) {
    for (auto [host, positions] : {std::pair{&a, &series}, std::pair{&b, &repeated}}) {
      const auto next = Positions(*host, 1);
      positions->insert(positions->end(), next.begin(), next.end());
    }
  }
  ASSERT_EQ(series.size(), 12u);
  ASSERT_EQ(repeated.size(), 12u);
  // Standing still, yet every fix elsewhere: 3 m is 16 units of the last digit of the latitude.
  EXPECT_EQ(std::set(series.begin(), series.end()).size(), series.size());
  // A host that opened its line some fixes after its receiver started misses those fixes: the
  // same series, shifted one way or the other.
  const auto beginsWithin = [](const auto& longer, const auto& shorter) {
    return std::search(longer.begin(), longer.end(), shorter.begin(), shorter.begin() + 4) !=
           longer.end();
  };
  EXPECT_TRUE(beginsWithin(series, repeated) || beginsWithin(repeated, series));
  const auto otherSeed = Positions(c, 4);
  EXPECT_EQ(std::search(series.begin(), series.end(), otherSeed.begin(), otherSeed.end()),
            series.end());
}

}  // namespace
}  // namespace quelmar::testing
