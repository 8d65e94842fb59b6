#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "EpochTimes.h"
#include "Nmea.h"
#include "ReceiverHarness.h"

namespace quelmar::testing {
namespace {

// The sentence type without its talker: GGA, GSV, ... and CHN for PMTKCHN.
std::string TypeOf(const std::string& line) {
  const std::string address = Fields(line)[0];
  return address.substr(address.size() - 3);
}

// Seconds of the day from an hhmmss.sss field.
double SecondsOfDay(const std::string& field) {
  return std::stoi(field.substr(0, 2)) * 3600 + std::stoi(field.substr(2, 2)) * 60 +
         std::stod(field.substr(4));
}

// Lines cut into fix epochs, each ending with the sentence that closes it.
std::vector<std::vector<std::string>> Epochs(const std::vector<std::string>& lines,
                                             const std::string& last) {
  std::vector<std::vector<std::string>> epochs(1);
  for (const std::string& line : lines) {
    epochs.back().push_back(TypeOf(line));
    if (TypeOf(line) == last) epochs.emplace_back();
  }
  epochs.pop_back();             // unfinished
  epochs.erase(epochs.begin());  // may have started before the first line came
  return epochs;
}

class Output : public ::testing::Test {
 protected:
  explicit Output(receiver::ReceiverOptions options = QuickOptions())
      : receiver_(options), host_(receiver_.Device()) {}

  void AwaitFix() { ASSERT_TRUE(host_.WaitForLine(Talker() + "GSA,A,3", 5s)); }
  virtual std::string Talker() const { return "$GP"; }

  RunningReceiver receiver_;
  Host host_;
};

TEST_F(Output, DefaultSentencesComeInReceiverOrderWithGoodChecksums) {
  AwaitFix();
  const auto lines = host_.LinesDuring(3s);  // a dozen epochs
  for (const std::string& line : lines) {
    EXPECT_TRUE(line.starts_with("$GP")) << line;
    EXPECT_TRUE(WellFormed(line) && line.ends_with("\r\n")) << line;
  }
  int withSatellites = 0;
  for (const auto& epoch : Epochs(lines, "VTG")) {
    std::vector<std::string> expected{"GGA", "GSA", "RMC", "VTG"};
    const auto gsv = std::count(epoch.begin(), epoch.end(), "GSV");
    if (gsv > 0) {
      ++withSatellites;
      expected.insert(expected.begin() + 2, static_cast<std::size_t>(gsv), "GSV");
    }
    EXPECT_EQ(epoch, expected);
  }
  EXPECT_GE(withSatellites, 1) << "GSV every fifth fix";
  EXPECT_LE(withSatellites, 3);
}

TEST_F(Output, RatesSetWhichSentencesEachFixSends) {
  AwaitFix();
  // GLL 1, RMC 0, VTG 0, GGA 2, GSA 0, GSV 1, ZDA 1, MCHN 3
  ASSERT_EQ(host_.Ask("PMTK314,1,0,0,2,0,1,0,0,0,0,0,0,0,0,0,0,0,1,3"), Sentence("PMTK001,314,3"));
  const auto epochs = Epochs(host_.LinesDuring(3s), "ZDA");
  ASSERT_GE(epochs.size(), 8u);
  std::vector<int> withGga;
  std::vector<int> withChannels;
  for (std::size_t i = 0; i < epochs.size(); ++i) {
    const auto& e = epochs[i];
    for (const char* type : {"GLL", "ZDA"}) EXPECT_EQ(std::count(e.begin(), e.end(), type), 1);
    EXPECT_GE(std::count(e.begin(), e.end(), "GSV"), 3);
    for (const char* type : {"RMC", "VTG", "GSA"})
      EXPECT_EQ(std::count(e.begin(), e.end(), type), 0);
    if (std::count(e.begin(), e.end(), "GGA")) withGga.push_back(static_cast<int>(i));
    if (std::count(e.begin(), e.end(), "CHN")) withChannels.push_back(static_cast<int>(i));
  }
  for (std::size_t i = 1; i < withGga.size(); ++i) EXPECT_EQ(withGga[i] - withGga[i - 1], 2);
  for (std::size_t i = 1; i < withChannels.size(); ++i) {
    EXPECT_EQ(withChannels[i] - withChannels[i - 1], 3);
  }
  EXPECT_GE(withChannels.size(), 2u);
}

TEST_F(Output, FixIntervalSetsTheTimeBetweenFixes) {
  AwaitFix();
  for (const auto& [interval, step] : {std::pair{"200", 0.2}, std::pair{"1000", 1.0}}) {
    SCOPED_TRACE(interval);
    ASSERT_EQ(host_.Ask(std::string("PMTK300,") + interval + ",0,0,0,0"),
              Sentence(std::string("PMTK001,300,3")));
    ASSERT_TRUE(host_.WaitForLine("$GPGGA"));  // the first fix on the new interval's grid
    std::vector<double> times;
    for (const std::string& line : host_.LinesDuring(2s)) {
      if (TypeOf(line) == "GGA") times.push_back(SecondsOfDay(Fields(line)[1]));
    }
    ASSERT_GE(times.size(), 4u);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], step, 1e-6);
    EXPECT_NEAR(std::remainder(times[0], step), 0, 1e-6) << "fixes fall on whole intervals";
  }
}

TEST(FixEpochs, FallOnTheIntervalsGrid) {
  struct Case {
    std::int64_t after;
    int interval;
    std::int64_t next;
  };
  const Case cases[] = {
      {12'345'678, 1000, 12'346'000}, {12'346'000, 1000, 12'347'000},
      {12'345'678, 200, 12'345'800},  {12'345'999, 200, 12'346'000},
      {12'345'100, 333, 12'345'333},  {12'345'333, 333, 12'345'666},
      {12'345'666, 333, 12'346'000},  {12'345'678, 250, 12'345'750},
      {12'345'678, 2000, 12'346'000}, {12'346'000, 2000, 12'348'000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(receiver::NextEpochAfter(c.after, c.interval), c.next)
        << c.after << " " << c.interval;
  }
}

TEST_F(Output, SatellitesInViewUsedAndDilution) {
  AwaitFix();
  ASSERT_TRUE(host_.Ask("PMTK313,1"));
  std::map<int, std::string> snrOf;
  std::set<int> used;
  std::vector<std::string> gsa;
  for (const std::string& line : host_.LinesDuring(2s)) {
    const auto f = Fields(line);
    if (TypeOf(line) == "GSV") {
      for (std::size_t i = 4; i + 3 < f.size() + 0; i += 4) snrOf[std::stoi(f[i])] = f[i + 3];
    }
    if (TypeOf(line) == "GSA") gsa = f;
  }
  const auto inView = snrOf.size();
  EXPECT_GE(inView, 12u);
  EXPECT_LE(inView, 14u);
  EXPECT_TRUE(snrOf.contains(36) && snrOf.contains(49)) << "SBAS satellites with SBAS on";
  const auto untracked =
      std::count_if(snrOf.begin(), snrOf.end(), [](const auto& s) { return s.second.empty(); });
  EXPECT_GE(untracked, 2) << "a few in view but not tracked";
  ASSERT_EQ(gsa.size(), 18u);
  for (std::size_t i = 3; i < 15; ++i) {
    if (gsa[i].empty()) continue;
    const int prn = std::stoi(gsa[i]);
    EXPECT_FALSE(snrOf[prn].empty()) << "used satellite " << prn << " is tracked";
    EXPECT_LT(prn, 33) << "SBAS satellites are not used for ranging";
    used.insert(prn);
  }
  EXPECT_GE(used.size(), 6u);
  const double pdop = std::stod(gsa[15]), hdop = std::stod(gsa[16]), vdop = std::stod(gsa[17]);
  EXPECT_NEAR(pdop * pdop, hdop * hdop + vdop * vdop, 0.05);
  EXPECT_GT(hdop, 0.5);
  EXPECT_LT(pdop, 4);
}

class MultiSystemOutput : public Output {
 protected:
  MultiSystemOutput() : Output(GnOptions()) {}
  static receiver::ReceiverOptions GnOptions() {
    auto options = QuickOptions();
    options.talker = receiver::Talker::GN;
    return options;
  }
  std::string Talker() const override { return "$GN"; }
};

TEST_F(MultiSystemOutput, GnTalkerWithGpsAndGlonassSatellites) {
  AwaitFix();
  const auto lines = host_.LinesDuring(3s);
  std::set<std::string> addresses;
  std::vector<std::vector<std::string>> gsas;
  for (const std::string& line : lines) {
    addresses.insert(Fields(line)[0]);
    if (TypeOf(line) == "GSA") gsas.push_back(Fields(line));
  }
  EXPECT_EQ(addresses,
            (std::set<std::string>{"GNGGA", "GNGSA", "GPGSV", "GLGSV", "GNRMC", "GNVTG"}));
  // One GSA for each system, GPS PRNs up to 32 first, then GLONASS from 65. The lines may begin
  // with a fix's second GSA, so the pair is found by its GPS half.
  int pairs = 0;
  for (std::size_t i = 0; i + 1 < gsas.size(); ++i) {
    if (std::stoi(gsas[i][3]) > 32) continue;
    EXPECT_GE(std::stoi(gsas[i + 1][3]), 65) << "the GSA after the GPS one";
    ++pairs;
  }
  EXPECT_GE(pairs, 1);
}

class FourSystemOutput : public Output {
 protected:
  FourSystemOutput() : Output(FourSystemOptions()) {}
  static receiver::ReceiverOptions FourSystemOptions() {
    auto options = QuickOptions();
    options.talker = receiver::Talker::GN;
    options.galileo = options.beidou = true;
    options.nmea410 = true;
    return options;
  }
  std::string Talker() const override { return "$GN"; }
};

// NMEA 4.10: each GSA ends with its system id (1 to 4), each GSV message with signal id 1 after
// whole satellite blocks.
TEST_F(FourSystemOutput, GsaPerSystemWithIdsAndGsvOfEachSystem) {
  AwaitFix();
  const auto lines = host_.LinesDuring(3s);
  std::set<std::string> addresses, systemIds;
  for (const std::string& line : lines) {
    const auto fields = Fields(line);
    addresses.insert(fields[0]);
    if (TypeOf(line) == "GSA") {
      ASSERT_EQ(fields.size(), 19u) << line;
      systemIds.insert(fields[18]);
    }
    if (TypeOf(line) == "GSV") {
      EXPECT_EQ((fields.size() - 4) % 4, 1u) << line;
      EXPECT_EQ(fields.back(), "1") << line;
    }
  }
  for (const char* address : {"GPGSV", "GLGSV", "GAGSV", "GBGSV", "GNGSA"})
    EXPECT_TRUE(addresses.contains(address)) << address;
  EXPECT_EQ(systemIds, (std::set<std::string>{"1", "2", "3", "4"}));
}

}  // namespace
}  // namespace quelmar::testing
