#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeUi.h"
#include "Nmea.h"
#include "decode/Dispatcher.h"
#include "decode/SatelliteDecoders.h"
#include "link/SentenceFramer.h"
#include "text/NumberText.h"
#include "view/SkyView.h"

namespace quelmar::decode {
namespace {

using namespace std::chrono_literals;
using testing::Sentence;
using ui::Control;

// The field is read as a number, so " 3" and "03" count as 3. Anything but 2 and 3, the empty
// field included, means no fix.
TEST(FixModeText, Cases) {
  const std::pair<const char*, const char*> cases[] = {
      {"1", "No Fix"}, {"", "No Fix"}, {"2", "2D"},    {"3", "3D"},
      {" 3", "3D"},    {"03", "3D"},   {"4", "No Fix"}};
  for (const auto& [field, text] : cases) EXPECT_EQ(FixModeText(field), text) << field;
}

// A field of a block read once: plain digits in one pass, anything else as the general readings
// (atol's and the decimal number's) read it, which every row must agree with.
TEST(ReadGsvField, AgreesWithTheGeneralReadings) {
  // Each row holds two readings of one field: the leading integer, which is 0 when there is none,
  // and the strict number, which is absent unless the whole field is a decimal number. "4x"
  // therefore gives 4 and nothing, ".5" gives 0 and 0.5.
  const std::tuple<const char*, std::int64_t, std::optional<double>> cases[] = {
      {"", 0, std::nullopt},
      {"0", 0, 0.0},
      {"07", 7, 7.0},
      {"359", 359, 359.0},
      {"999999999999999", 999999999999999, 999999999999999.0},     // 15 digits, one pass
      {"1234567890123456", 1234567890123456, 1234567890123456.0},  // 16: the general readings
      {"99999999999999999999", 9223372036854775807, 1e20},
      {"45.5", 45, 45.5},
      {"-5", -5, -5.0},
      {"-0", 0, -0.0},
      {"+5", 5, std::nullopt},
      {" 5", 5, std::nullopt},
      {"5 ", 5, std::nullopt},
      {"4x", 4, std::nullopt},
      {"x4", 0, std::nullopt},
      {".5", 0, 0.5},
      {"1e2", 1, std::nullopt},
  };
  for (const auto& [field, value, number] : cases) {
    const auto [gotValue, gotNumber] = ReadGsvField(field);
    EXPECT_EQ(gotValue, value) << field;
    EXPECT_EQ(gotNumber, number) << field;
    // Besides the written values, the result is held against the two general functions, so a
    // change in either of them also shows here.
    EXPECT_EQ(gotValue, text::LeadingInteger(field)) << field;
    EXPECT_EQ(gotNumber, text::FieldNumber(field)) << field;
  }
}

// Two digits are written in place; any other number as "%c%02d" formats it in eight bytes.
TEST(SatelliteLabel, NamesTheSystemAndTwoDigits) {
  // GPS and SBAS satellites keep the text as received, so 138 stays "138"; other systems get a
  // letter and their own number, as GLONASS 65 becomes R01. Eight bytes with the terminator leave
  // seven characters, which cuts E2147483647 to "E214748".
  const std::tuple<SatelliteId, const char*, const char*> cases[] = {
      {{GnssSystem::GpsSbas, 5}, "05", "05"},  {{GnssSystem::GpsSbas, 138}, "138", "138"},
      {{GnssSystem::Glonass, 1}, "65", "R01"}, {{GnssSystem::Galileo, 0}, "0", "E00"},
      {{GnssSystem::Beidou, 9}, "9", "C09"},   {{GnssSystem::Beidou, 10}, "10", "C10"},
      {{GnssSystem::Qzss, 99}, "99", "J99"},   {{GnssSystem::Navic, 100}, "100", "I100"},
      {{GnssSystem::Glonass, -1}, "", "R-1"},  {{GnssSystem::Galileo, 2147483647}, "", "E214748"},
  };
  for (const auto& [id, received, label] : cases) EXPECT_EQ(SatelliteLabel(id, received), label);
}

// A window that counts how often the charts are refilled and described and, once `framed`, paints
// in frames: what waits for a paint is drawn when the frame ends.
class FramedUi : public testing::FakeUi {
 public:
  bool framed = false;
  int refills = 0;
  int descriptions = 0;

  void DrawBeforePaint(Control c, std::function<void()> draw) override {
    if (!framed) return FakeUi::DrawBeforePaint(c, std::move(draw));
    // One draw waits per control, and a later request replaces the earlier one, so several changes
    // within a frame end in one draw.
    waiting_[c] = std::move(draw);
  }
  void EndFrame() {
    // The waiting draws are taken out of the map before they run. A draw that asks for another
    // then adds to the emptied map, for the next frame, and does not disturb this loop. An empty
    // function counts as nothing to draw.
    for (auto& [c, draw] : std::exchange(waiting_, {}))
      if (draw) draw();
  }
  void SeriesClear(Control c) override {
    // Only the signal series is counted, so one redraw of both charts adds one.
    if (c == Control::SignalSeries) ++refills;
    FakeUi::SeriesClear(c);
  }
  void SetAccessibleDescription(Control c, std::string_view text) override {
    if (c == Control::SignalChart) ++descriptions;
    FakeUi::SetAccessibleDescription(c, text);
  }

 private:
  std::map<Control, std::function<void()>> waiting_;
};

class Satellites : public ::testing::Test {
 protected:
  // `body` without "$" and checksum; then what the window does after every sentence: draws the
  // sky a cycle's last message completed.
  void Feed(std::string_view body) {
    // Sentence adds the "$" and the checksum. The result is kept so that CycleComplete can report
    // on the latest sentence, and on that one only.
    changes_ = dispatcher_.Dispatch(Sentence(body));
    if (changes_ && changes_->sky) sky_.Changed(state_.sky, state_.used);
  }
  bool CycleComplete() const { return changes_ && changes_->sky; }
  std::vector<testing::Bubble> Bubbles() const { return ui_.Bubbles(Control::SkySeries); }
  std::vector<testing::Bar> Bars() const { return ui_.Bars(Control::SignalSeries); }
  std::vector<std::string> BarLabels() const {
    std::vector<std::string> labels;
    for (const auto& bar : Bars()) labels.push_back(bar.label);
    return labels;
  }
  // The number is the one within the system, not the one received: 87 in a sentence is looked up
  // here as GLONASS 23.
  bool Used(GnssSystem system, int number) const { return state_.used.Contains({system, number}); }

  // The order of these members matters. The dispatcher refers to state_ and its clock reads now_,
  // so both stand before it. The view draws into ui_ and, being declared last, is destroyed first,
  // while the window still exists.
  FramedUi ui_;
  ReceiverState state_;
  SkyCycles::Clock::time_point now_{};
  // The clock reads now_ anew at each call, so a test moves time simply by adding to now_, without
  // waiting.
  SentenceDispatcher dispatcher_{state_, HostSettings{{}, '.', [this] { return now_; }}};
  std::optional<Changes> changes_;
  view::SkyView sky_{ui_};
};

TEST_F(Satellites, GsaGivesModePdopAndUsedSatellites) {
  Feed("GPGSA,A,3,20,16,09,03,07,10,23,19,27,30,,,1.64,0.98,1.31");
  EXPECT_EQ(state_.texts.fixMode, "3D");
  EXPECT_EQ(state_.texts.pdop, "1.64");
  EXPECT_TRUE(Used(GnssSystem::GpsSbas, 20));
  EXPECT_TRUE(Used(GnssSystem::GpsSbas, 30));
  EXPECT_FALSE(Used(GnssSystem::GpsSbas, 5));
}

// Message 2 of 3 is missing, yet the cycle ends when the message number equals the total. It then
// shows the eight satellites that did arrive, sorted by number and not by arrival.
TEST_F(Satellites, CycleCompletesOnTheLastMessage) {
  Feed("GPGSV,3,1,12,09,88,089,31,07,60,281,44,23,55,123,33,10,44,274,32");
  EXPECT_FALSE(CycleComplete());
  Feed("GPGSV,3,3,12,19,13,123,27,03,07,176,19,05,05,328,13,47,,,");
  ASSERT_TRUE(CycleComplete()) << "out of order, but its number equals its total";
  EXPECT_EQ(BarLabels(),
            (std::vector<std::string>{"03", "05", "07", "09", "10", "19", "23", "47"}));
  Feed("GPGSV,1,1,01,06,10,300,28");
  EXPECT_EQ(BarLabels(), std::vector<std::string>{"06"}) << "the next cycle starts empty";
}

TEST_F(Satellites, PositionsFollowElevationAndAzimuth) {
  // A satellite lies at distance 100 * cos(elevation) from the centre, with north up: x takes the
  // sine of the azimuth and y the cosine. Elevation 45 at azimuth 180 gives (0, -70.71). Empty
  // fields count as 0, which puts the fourth satellite on the horizon due north.
  Feed("GPGSV,1,1,04,01,90,123,40,02,00,090,41,03,45,180,42,04,,,43");
  const auto bubbles = Bubbles();
  ASSERT_EQ(bubbles.size(), 8u);
  const std::pair<double, double> expected[] = {{0, 0}, {100, 0}, {0, -70.710678}, {0, 100}};
  for (int i = 0; i < 4; ++i) {
    // The first four bubbles are the anchors, so satellite i stands at index 4 + i.
    EXPECT_NEAR(bubbles[4 + i].x, expected[i].first, 1e-5) << i;
    EXPECT_NEAR(bubbles[4 + i].y, expected[i].second, 1e-5) << i;
    EXPECT_EQ(bubbles[4 + i].radius, 20);
  }
}

// Whole degrees of a turn are looked up, the others worked out: both give the same place.
TEST_F(Satellites, APlaceIsTheSameInsideAndOutsideTheTurnLookedUp) {
  // The numbers 01 to 06 arrive in ascending order, so the sorted bubbles line up with the table
  // below. Of the angles, 0, 90 and 359 lie within the turn from 0 to 359, and the others below 0
  // or from 360 up.
  Feed("GPGSV,2,1,06,01,0,0,40,02,90,359,41,03,-1,360,42,04,359,-1,43");
  Feed("GPGSV,2,2,06,05,360,1000,44,06,-400,-720,45");
  const std::pair<int, int> degrees[] = {{0, 0},    {90, 359},   {-1, 360},
                                         {359, -1}, {360, 1000}, {-400, -720}};
  const auto bubbles = Bubbles();
  ASSERT_EQ(bubbles.size(), 10u);
  constexpr double kDegree = 3.141592653589793 / 180;
  for (std::size_t i = 0; i < std::size(degrees); ++i) {
    const double e = degrees[i].first * kDegree, a = degrees[i].second * kDegree;
    EXPECT_NEAR(bubbles[4 + i].x, 100 * std::cos(e) * std::sin(a), 1e-12) << i;
    EXPECT_NEAR(bubbles[4 + i].y, 100 * std::cos(e) * std::cos(a), 1e-12) << i;
  }
}

TEST_F(Satellites, AnchorsComeFirstThenOneBarAndBubblePerPrnAscending) {
  // The used satellites must be known before the cycle completes, because completing it draws the
  // charts. Colours then tell 05 and 12, which are used, from 09, which is not.
  Feed("GPGSA,A,3,05,12,,,,,,,,,,,2.0,1.0,1.7");
  Feed("GPGSV,1,1,03,12,30,045,,09,60,200,35,05,10,300,28");
  const auto bubbles = Bubbles();
  ASSERT_EQ(bubbles.size(), 7u);
  // The anchors sit at 150 on both axes, outside the circle of radius 100 that holds the
  // satellites.
  const std::pair<double, double> anchors[] = {{150, 150}, {150, -150}, {-150, 150}, {-150, -150}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bubbles[i].x, anchors[i].first);
    EXPECT_EQ(bubbles[i].y, anchors[i].second);
    EXPECT_EQ(bubbles[i].radius, 1);
    EXPECT_EQ(bubbles[i].label, "");
    EXPECT_FALSE(bubbles[i].colour) << "anchors take the series' colour";
  }
  const auto bars = Bars();
  ASSERT_EQ(bars.size(), 3u);
  const std::tuple<const char*, double, ui::Colour> drawn[] = {
      {"05", 28, ui::kBlue}, {"09", 35, ui::kSilver}, {"12", 0, ui::kBlue}};
  for (int i = 0; i < 3; ++i) {
    const auto& [label, snr, colour] = drawn[i];
    EXPECT_EQ(bars[i].label, label);
    EXPECT_EQ(bars[i].value, snr) << "an untracked satellite gets a bar of 0";
    EXPECT_EQ(bars[i].colour, colour) << label;
    EXPECT_EQ(bubbles[4 + i].label, label);
    EXPECT_EQ(bubbles[4 + i].colour, colour) << label;
  }
}

TEST_F(Satellites, UsedComparesSystemAndNumberNotText) {
  // Used numbers are matched as a system and a number, so differing zeros do not matter: 7 matches
  // 07 and 003 matches 03. 65 minus 64 is GLONASS 1, which must not colour the GPS satellite 01 of
  // the same cycle.
  Feed("GNGSA,A,3,7,65,003,,,,,,,,,,2.0,1.0,1.7");
  Feed("GNGSV,1,1,04,07,10,300,28,65,20,100,30,01,30,100,30,03,40,100,30");
  ASSERT_EQ(Bars().size(), 4u);
  EXPECT_EQ(Bars()[0].label, "01");
  EXPECT_EQ(Bars()[0].colour, ui::kSilver);
  EXPECT_EQ(Bars()[1].label, "03");
  EXPECT_EQ(Bars()[1].colour, ui::kBlue) << "003 and 03 are one satellite";
  EXPECT_EQ(Bars()[2].label, "07");
  EXPECT_EQ(Bars()[2].colour, ui::kBlue) << "7 and 07 too";
  EXPECT_EQ(Bars()[3].label, "R01");
  EXPECT_EQ(Bars()[3].colour, ui::kBlue) << "65 and R01 too";
}

// A cycle's satellites take the storage of a cycle before: each label must be its own satellite's,
// wherever it came in the cycles before and however its number was written.
TEST_F(Satellites, ALabelFollowsItsSatelliteFromCycleToCycle) {
  const struct {
    const char* legend;
    const char* body;
    std::vector<std::string> labels;
  } cycles[] = {
      {"first", "GNGSV,1,1,03,66,10,100,30,5,20,200,40,67,30,300,35", {"5", "R02", "R03"}},
      {"places swapped",
       "GNGSV,1,1,03,67,30,300,35,66,10,100,30,05,20,200,40",
       {"05", "R02", "R03"}},
      {"new ones in the places of others",
       "GNGSV,1,1,03,68,10,100,30,66,20,200,40,5,30,300,35",
       {"5", "R02", "R04"}},
      {"each in its place of two cycles ago",
       "GNGSV,1,1,03,67,30,300,35,66,10,100,30,005,20,200,40",
       {"005", "R02", "R03"}},
      {"fewer", "GNGSV,1,1,01,69,30,300,35", {"R05"}},
      {"more again", "GNGSV,1,1,03,70,30,300,35,5,20,200,40,66,10,100,30", {"5", "R02", "R06"}},
  };
  // The fixture is not reset between rows, which is the point: storage filled by earlier cycles is
  // in play. The labels 5, 05 and 005 name one satellite, and each time the newest spelling must
  // show.
  for (const auto& cycle : cycles) {
    Feed(cycle.body);
    EXPECT_EQ(BarLabels(), cycle.labels) << cycle.legend;
  }
}

TEST_F(Satellites, EmptyCycleLeavesOnlyTheAnchors) {
  // In the second sentence total and message number are both empty. They are equal all the same,
  // so the message completes a cycle.
  for (const char* body : {"GPGSV,1,1,00", "GPGSV,,,00"}) {
    // One satellite is shown first, so that the empty cycle has something to remove.
    Feed("GPGSV,1,1,01,05,10,300,28");
    Feed(body);
    EXPECT_TRUE(CycleComplete()) << body;
    EXPECT_EQ(Bubbles().size(), 4u) << body;
    EXPECT_TRUE(Bars().empty()) << body;
    EXPECT_EQ(ui_.AccessibleDescription(Control::SkyChart), "No satellite in view");
  }
}

// One GSV block under a talker: the label it gets, or nothing when the number is in no range.
TEST_F(Satellites, TalkerAndNumberRangeNameTheSatellite) {
  struct Case {
    const char* legend;
    const char* talker;
    const char* number;
    const char* label;  // null: skipped
  };
  // Numbers are brought down to the system's own count: 65 - 64 is R01, 301 - 300 is E01, 201 -
  // 200 and 401 - 400 are C01, and 193 - 192 is J01. Some ranges overlap, so the talker decides
  // first: 202 is C02 under GN but J10 under GQ. Rows just past a range's end pin its limit.
  const Case cases[] = {
      {"GPS as received", "GP", "07", "07"},
      {"GPS without a leading zero", "GP", "7", "7"},
      {"SBAS 33-64", "GP", "64", "64"},
      {"SBAS by PRN", "GP", "120", "120"},
      {"SBAS by PRN, last", "GP", "158", "158"},
      {"between SBAS and QZSS", "GP", "159", nullptr},
      {"GLONASS under GP, as older receivers send it", "GP", "65", "R01"},
      {"GLONASS first", "GL", "65", "R01"},
      {"GLONASS last", "GL", "96", "R32"},
      {"GLONASS names no GPS number", "GL", "05", nullptr},
      {"past GLONASS", "GN", "97", nullptr},
      {"Galileo under GA", "GA", "01", "E01"},
      {"Galileo under GA, last", "GA", "36", "E36"},
      {"past Galileo under GA", "GA", "37", nullptr},
      {"Galileo by range", "GN", "301", "E01"},
      {"Galileo by range, last", "GN", "336", "E36"},
      {"BeiDou under GB", "GB", "63", "C63"},
      {"BeiDou under BD", "BD", "01", "C01"},
      {"BeiDou 201-263", "GN", "201", "C01"},
      {"BeiDou 401-463", "GN", "463", "C63"},
      {"past BeiDou", "GN", "464", nullptr},
      {"QZSS by range", "GN", "193", "J01"},
      {"201 and 202 are BeiDou's unless QZSS is named", "GN", "202", "C02"},
      {"QZSS under GQ", "GQ", "202", "J10"},
      {"QZSS under PQ", "PQ", "01", "J01"},
      {"GPS under GN", "GN", "32", "32"},
      {"zero", "GN", "00", nullptr},
      {"negative", "GP", "-5", nullptr},
      {"beyond 64 bits", "GN", "99999999999999999999", nullptr},
      {"not a number", "GN", "XX", nullptr},
      {"two characters, a digit first", "GP", "7X", "7X"},
      {"two characters, a digit last", "GP", "X7", nullptr},
      {"NavIC under GI", "GI", "01", "I01"},
      {"NavIC under GI, last", "GI", "14", "I14"},
      {"past NavIC", "GI", "15", nullptr},
  };
  for (const Case& c : cases) {
    Feed(std::string(c.talker) + "GSV,1,1,01," + c.number + ",10,100,30");
    // A cycle completes even when its only satellite is left out; the sky is then simply empty.
    ASSERT_TRUE(CycleComplete()) << c.legend;
    if (c.label == nullptr) {
      EXPECT_TRUE(BarLabels().empty()) << c.legend;
    } else {
      EXPECT_EQ(BarLabels(), std::vector<std::string>{c.label}) << c.legend;
    }
    now_ += 30s;  // each case alone in the sky
  }
}

// A satellite comes once a cycle; one that comes again shows its later block.
TEST_F(Satellites, ASatelliteRepeatedInACycleShowsItsLaterBlock) {
  // The later block replaces the earlier one whole, label included: 05 sent again as 5 is shown as
  // 5 with the new elevation, azimuth and SNR. Satellites count as the same only when both system
  // and number agree.
  const struct {
    const char* legend;
    std::vector<const char*> bodies;
    const char* description;
  } cases[] = {
      {"in the same message, written otherwise",
       {"GPGSV,1,1,03,05,10,100,30,07,20,200,31,5,11,101,32"},
       "5: elevation 11, azimuth 101, SNR 32, not used; "
       "07: elevation 20, azimuth 200, SNR 31, not used"},
      {"in a later message",
       {"GPGSV,2,1,02,05,10,100,30,07,20,200,31", "GPGSV,2,2,02,07,21,201,33"},
       "05: elevation 10, azimuth 100, SNR 30, not used; "
       "07: elevation 21, azimuth 201, SNR 33, not used"},
      {"numbers 64 apart are two satellites",
       {"GPGSV,1,1,02,01,10,100,30,129,20,200,31"},
       "01: elevation 10, azimuth 100, SNR 30, not used; "
       "129: elevation 20, azimuth 200, SNR 31, not used"},
      {"GPS 33 and R01 are two satellites",
       {"GNGSV,1,1,02,33,10,100,30,65,20,200,31"},
       "33: elevation 10, azimuth 100, SNR 30, not used; "
       "R01: elevation 20, azimuth 200, SNR 31, not used"},
  };
  for (const auto& c : cases) {
    for (const char* body : c.bodies) Feed(body);
    EXPECT_EQ(ui_.AccessibleDescription(Control::SkyChart), c.description) << c.legend;
    now_ += 30s;  // each case alone in the sky
  }
}

TEST_F(Satellites, EachSystemsLatestCycleIsShownInSystemOrder) {
  // The bars come in a fixed order of systems, and within a system by number, whatever order the
  // sentences arrive in: GLONASS 80 is sent before 66, yet R16 stands after R02.
  Feed("GPGSA,A,3,12,,,,,,,,,,,,2.0,1.0,1.7");
  Feed("GPGSV,1,1,02,12,30,045,40,03,60,200,35");
  Feed("GLGSV,1,1,02,80,10,100,30,66,20,200,31");
  Feed("GAGSV,1,1,01,05,10,100,30");
  Feed("BDGSV,1,1,01,14,10,100,30");
  Feed("GQGSV,1,1,01,194,10,100,30");
  Feed("GIGSV,1,1,01,05,10,100,30");
  EXPECT_EQ(BarLabels(),
            (std::vector<std::string>{"03", "12", "R02", "R16", "E05", "C14", "J02", "I05"}));
  EXPECT_EQ(Bubbles().size(), 4u + 8u);
  // A new GPS cycle replaces the GPS satellites only.
  Feed("GPGSV,1,1,01,21,30,045,40");
  EXPECT_EQ(BarLabels(),
            (std::vector<std::string>{"21", "R02", "R16", "E05", "C14", "J02", "I05"}));
  // A cycle in progress is not drawn.
  Feed("GLGSV,2,1,05,70,10,100,30,71,10,100,30,72,10,100,30,73,10,100,30");
  EXPECT_FALSE(CycleComplete());
}

// Age is judged when another system completes a cycle. At exactly 3 seconds the satellite is still
// shown, and one millisecond later it is gone.
TEST_F(Satellites, ASilentSystemDropsOutAfterThreeSeconds) {
  Feed("GLGSV,1,1,01,66,20,200,31");
  now_ += 3s;
  Feed("GPGSV,1,1,01,12,30,045,40");
  EXPECT_EQ(BarLabels(), (std::vector<std::string>{"12", "R02"})) << "3 s: still there";
  now_ += 1ms;
  Feed("GPGSV,1,1,01,12,30,045,40");
  EXPECT_EQ(BarLabels(), std::vector<std::string>{"12"});
}

// A receiver that sends its GLONASS cycle every fifth fix, last in the fix: through the framer it
// completes when the next fix's first "$" arrives, so 5 s apart; GPS completes every second.
TEST_F(Satellites, ASystemWithALongerPeriodStaysBetweenItsCycles) {
  // The framer passes a sentence on only when the next one begins. The GLONASS cycle sent in
  // second 0 therefore completes at 1.1 s, and the following ones at 6.1, 11.1 and 16.1 s.
  link::SentenceFramer framer;
  std::vector<int> missing;  // the seconds at which a GPS redraw lacked GLONASS
  for (int second = 0; second < 20; ++second) {
    std::string fix =
        Sentence("GPGSA,A,3,12,,,,,,,,,,,,2.0,1.0,1.7") + Sentence("GPGSV,1,1,01,12,30,045,40");
    if (second % 5 == 0) fix += Sentence("GLGSV,1,1,01,66,20,200,31");
    now_ = SkyCycles::Clock::time_point{} + std::chrono::seconds(second) + 100ms;
    framer.Feed(fix, [&](std::string_view sentence) {
      // Takes the part between "$" and "*", since Feed adds both again. With "*" at position p,
      // that is p - 1 characters from position 1.
      Feed(sentence.substr(1, sentence.find('*') - 1));
      const bool gpsRedraw = CycleComplete() && sentence.starts_with("$GPGSV");
      const bool lacking = gpsRedraw && BarLabels() != std::vector<std::string>{"12", "R02"};
      // The redraw in second 5 comes twice, as the GPS cycles of seconds 4 and 5 both complete
      // then; the check on the last entry lists that second once.
      if (lacking && (missing.empty() || missing.back() != second)) missing.push_back(second);
      return true;
    });
  }
  // The first period is not known before its second cycle.
  EXPECT_EQ(missing, (std::vector<int>{0, 5})) << "GLONASS is shown from its second cycle on";
  // The loop ends at 19.1 s and the last GLONASS cycle completed at 16.1 s. Adding 9 s makes its
  // age 12 s, inside the 12.5 s; one more second takes it past them.
  now_ += 9s;  // 12 s after the last GLONASS cycle
  Feed("GPGSV,1,1,01,12,30,045,40");
  EXPECT_EQ(BarLabels(), (std::vector<std::string>{"12", "R02"})) << "within 2.5 periods";
  now_ += 1s;
  Feed("GPGSV,1,1,01,12,30,045,40");
  EXPECT_EQ(BarLabels(), std::vector<std::string>{"12"}) << "it missed its period";
}

// Each signal of a system runs in cycles of its own, so signal 1 does not replace signal 7. E36
// arrives with 45 on one and 51 on the other and gets a single bar of 51, and a later 40 on signal
// 7 changes nothing.
TEST_F(Satellites, SignalsOfOneSatelliteAreOneBarWithTheStrongest) {
  // NMEA 4.10: the signal id after the blocks, never read as a satellite.
  Feed("GAGSV,1,1,02,36,76,149,45,09,47,142,50,7");
  Feed("GAGSV,1,1,01,36,76,149,51,1");
  ASSERT_EQ(BarLabels(), (std::vector<std::string>{"E09", "E36"}));
  EXPECT_EQ(Bars()[1].value, 51);
  Feed("GAGSV,1,1,02,36,76,149,40,09,47,142,50,7");
  EXPECT_EQ(Bars()[1].value, 51) << "signal 1 still the stronger";
  // A block padded out with empty fields, then the signal id in field 20.
  Feed("GPGSV,1,1,01,36,19,156,51,,,,,,,,,,,,,1");
  EXPECT_EQ(BarLabels(), (std::vector<std::string>{"36", "E09", "E36"}));
}

// Both signals have SNR 30 but differ in elevation, so the bubble tells which one won: 0 degrees
// would put it at y = 100, 90 degrees at y = 0. The choice must not depend on which arrived last,
// or the bubble would jump between the two.
TEST_F(Satellites, EqualSignalsKeepTheSignalIdThatSortsFirst) {
  // Signal 7 arrives first, but signal 1 comes before it; at the zenith the bubble is central.
  Feed("GAGSV,1,1,01,05,00,000,30,7");
  Feed("GAGSV,1,1,01,05,90,000,30,1");
  ASSERT_EQ(Bubbles().size(), 5u);
  EXPECT_NEAR(Bubbles()[4].y, 0, 1e-9);
  Feed("GAGSV,1,1,01,05,00,000,30,7");
  EXPECT_NEAR(Bubbles()[4].y, 0, 1e-9) << "whichever completed last";
}

TEST_F(Satellites, UsedSetIsTheUnionOfTheGsaOfOneFix) {
  Feed("GNGSA,A,3,11,12,,,,,,,,,,,1.1,0.6,0.9");
  // The numbers 87 and 78 belong to GLONASS, a system the fix did not have yet, so this sentence
  // adds to the set. Fix mode and PDOP stay those of the first sentence.
  Feed("GNGSA,A,2,87,78,,,,,,,,,,,9.9,0.6,0.9");
  EXPECT_TRUE(Used(GnssSystem::GpsSbas, 11));
  EXPECT_TRUE(Used(GnssSystem::Glonass, 23)) << "87 is R23";
  EXPECT_EQ(state_.texts.fixMode, "3D") << "from the first GSA of the fix";
  EXPECT_EQ(state_.texts.pdop, "1.1");
  // A position sentence ends the fix: the next GSA starts a new set.
  Feed("GPRMC,203452.000,A,4215.07755,N,08811.88588,W,0.1,0.0,160326,,,D");
  Feed("GNGSA,A,2,12,,,,,,,,,,,,2.5,0.6,0.9");
  EXPECT_FALSE(Used(GnssSystem::GpsSbas, 11));
  EXPECT_FALSE(Used(GnssSystem::Glonass, 23));
  EXPECT_EQ(state_.texts.fixMode, "2D");
  // So does a GSA of a system already in the fix, as a GPS-only receiver sends one per fix.
  Feed("GPGSA,A,3,05,,,,,,,,,,,,3.0,0.6,0.9");
  EXPECT_FALSE(Used(GnssSystem::GpsSbas, 12));
  EXPECT_EQ(state_.texts.pdop, "3.0");
}

// Field 18 can name the system by an id, under which 04 with id 3 is Galileo 4, and 68 with id 2
// is GLONASS 4. A value such as 3.3 is no id, so its leading 3 must not make GPS 25 a Galileo
// satellite.
TEST_F(Satellites, GsaSystemIdNamesTheSystemOfSmallNumbers) {
  Feed("GNGSA,A,3,68,69,,,,,,,,,,,1.5,1.3,1.0,2");
  Feed("GNGSA,A,3,04,36,,,,,,,,,,,1.5,1.3,1.0,3");
  EXPECT_TRUE(Used(GnssSystem::Glonass, 4));
  EXPECT_TRUE(Used(GnssSystem::Galileo, 4));
  EXPECT_TRUE(Used(GnssSystem::Galileo, 36));
  EXPECT_FALSE(Used(GnssSystem::GpsSbas, 4));
  // A receiver that puts a DOP in field 18: the talker decides.
  Feed("GPRMC,203452.000,A,4215.07755,N,08811.88588,W,0.1,0.0,160326,,,D");
  Feed("GPGSA,A,3,25,,,,,,,,,,,,5.1,1.3,4.9,3.3");
  Feed("BDGSA,A,3,02,,,,,,,,,,,,5.1,1.3,4.9,3.3");
  EXPECT_TRUE(Used(GnssSystem::GpsSbas, 25));
  EXPECT_TRUE(Used(GnssSystem::Beidou, 2));
  EXPECT_FALSE(Used(GnssSystem::Galileo, 25));
}

// NMEA 4.11 names NavIC by the GI talker and system id 6; a talker or system id this program
// does not know names satellites it cannot place, and they are left out, not read as GPS.
TEST_F(Satellites, NavicIsASystemOfItsOwnAndUnknownSystemsAreSkipped) {
  Feed("GNGSA,A,3,05,07,,,,,,,,,,,1.5,1.3,1.0,1");
  Feed("GNGSA,A,3,05,09,,,,,,,,,,,1.5,1.3,1.0,6");
  EXPECT_TRUE(Used(GnssSystem::GpsSbas, 5));
  EXPECT_TRUE(Used(GnssSystem::GpsSbas, 7)) << "the GPS used set is kept";
  EXPECT_FALSE(Used(GnssSystem::GpsSbas, 9));
  EXPECT_TRUE(Used(GnssSystem::Navic, 9));
  // A GSA whose system is unknown must do nothing at all. If it began a new fix, GPS 7 would be
  // lost from the set, which the last check below would show.
  Feed("GNGSA,A,3,11,,,,,,,,,,,,1.5,1.3,1.0,7");
  Feed("IIGSA,A,3,12,,,,,,,,,,,,1.5,1.3,1.0");
  EXPECT_FALSE(Used(GnssSystem::GpsSbas, 11)) << "system id 7";
  EXPECT_FALSE(Used(GnssSystem::GpsSbas, 12)) << "talker II";
  EXPECT_TRUE(Used(GnssSystem::GpsSbas, 7)) << "neither began a new fix";

  Feed("GPGSV,1,1,01,05,30,045,40");
  Feed("GIGSV,1,1,01,05,30,045,41");
  Feed("IIGSV,1,1,01,07,30,045,42");
  EXPECT_FALSE(CycleComplete()) << "an unknown talker completes no cycle";
  EXPECT_EQ(BarLabels(), (std::vector<std::string>{"05", "I05"}));
}

TEST_F(Satellites, BothChartsDescribeTheSkyInBarOrder) {
  // The cycles arrive with GLONASS first, but the description follows the order of the bars, GPS
  // before GLONASS. An empty azimuth or SNR is read out as 0.
  Feed("GNGSA,A,3,07,66,,,,,,,,,,,2.0,1.0,1.7");
  Feed("GLGSV,1,1,01,66,20,200,31");
  Feed("GPGSV,1,1,02,12,30,045,,07,90,,44");
  const std::string expected =
      "07: elevation 90, azimuth 0, SNR 44, used; 12: elevation 30, azimuth 45, SNR 0, not used; "
      "R02: elevation 20, azimuth 200, SNR 31, used";
  EXPECT_EQ(ui_.AccessibleDescription(Control::SkyChart), expected);
  EXPECT_EQ(ui_.AccessibleDescription(Control::SignalChart), expected);
}

// Degrees and dB-Hz are written digit by digit up to three digits; anything else as a whole.
TEST_F(Satellites, TheDescriptionWritesEveryNumberWhole) {
  // The values sit on both sides of the three-digit limit, 999 and 1000, and include a negative
  // one. Numbers are written from their value and not from the text received: 090 becomes 90, -0
  // becomes 0 and +7 becomes 7.
  Feed("GPGSV,2,1,05,01,0,9,10,02,99,100,999,03,1000,-5,123456789012,04,09,090,");
  Feed("GPGSV,2,2,05,05,-0,360,+7");
  EXPECT_EQ(ui_.AccessibleDescription(Control::SkyChart),
            "01: elevation 0, azimuth 9, SNR 10, not used; "
            "02: elevation 99, azimuth 100, SNR 999, not used; "
            "03: elevation 1000, azimuth -5, SNR 123456789012, not used; "
            "04: elevation 9, azimuth 90, SNR 0, not used; "
            "05: elevation 0, azimuth 360, SNR 7, not used");
  // A long label as received and numbers of twenty characters; then the same part kept, with
  // another satellite beside it.
  const std::string longest =
      "000000000000000007: elevation -9223372036854775807, azimuth -9223372036854775807, SNR "
      "-9223372036854775806, not used";
  // The first satellite is identical in both rounds and only its neighbour changes, so the second
  // round checks that a long part taken over from the last description stays whole. Index 1 of the
  // neighbour's text is its last digit, 8 or 9.
  for (const char* second : {"08,1,2,3", "09,1,2,3"}) {
    Feed(std::string("GPGSV,1,1,02,000000000000000007,-9223372036854775807,-9223372036854775807,"
                     "-9223372036854775806,") +
         second);
    EXPECT_EQ(ui_.AccessibleDescription(Control::SkyChart),
              longest + "; 0" + second[1] + ": elevation 1, azimuth 2, SNR 3, not used");
  }
}

TEST_F(Satellites, TheChartsAreDrawnOncePerFrameAndOnlyWhenWhatTheyShowChanged) {
  // From here draws wait for EndFrame. Three systems complete a cycle in the first frame, which
  // must still cost one refill and one description.
  ui_.framed = true;
  Feed("GPGSV,1,1,02,12,30,045,40,5,60,200,35");
  Feed("GLGSV,1,1,01,66,20,200,31");
  Feed("GAGSV,1,1,01,05,10,100,30");
  EXPECT_EQ(ui_.refills, 0) << "nothing before the frame ends";
  ui_.EndFrame();
  EXPECT_EQ(ui_.refills, 1);
  EXPECT_EQ(ui_.descriptions, 1);
  EXPECT_EQ(BarLabels(), (std::vector<std::string>{"5", "12", "R02", "E05"}));

  const struct {
    const char* legend;
    std::vector<const char*> bodies;
    bool drawn;
  } frames[] = {
      {"the same values again", {"GPGSV,1,1,02,12,30,045,40,5,60,200,35"}, false},
      {"one SNR changed", {"GPGSV,1,1,02,12,30,045,41,5,60,200,35"}, true},
      {"a satellite now used",
       {"GPGSA,A,3,12,,,,,,,,,,,,2.0,1.0,1.7", "GLGSV,1,1,01,66,20,200,31"},
       true},
      {"the same number, written otherwise", {"GPGSV,1,1,02,12,30,045,41,05,60,200,35"}, true},
      {"an elevation changed", {"GAGSV,1,1,01,05,11,100,30"}, true},
  };
  for (const auto& frame : frames) {
    const int before = ui_.refills;
    for (const char* body : frame.bodies) Feed(body);
    ui_.EndFrame();
    EXPECT_EQ(ui_.refills - before, frame.drawn ? 1 : 0) << frame.legend;
    EXPECT_EQ(ui_.descriptions, ui_.refills) << frame.legend;
  }
  EXPECT_EQ(BarLabels(), (std::vector<std::string>{"05", "12", "R02", "E05"}));
  EXPECT_EQ(Bars()[1].colour, ui::kBlue);
  EXPECT_EQ(Bars()[1].value, 41);
  constexpr double kDegree = 3.141592653589793 / 180;
  // E05 is the fourth satellite, so its bubble has index 4 + 3 = 7.
  EXPECT_NEAR(Bubbles()[7].x, 100 * std::cos(11 * kDegree) * std::sin(100 * kDegree), 1e-9)
      << "E05 moved";
  EXPECT_EQ(ui_.AccessibleDescription(Control::SkyChart),
            "05: elevation 60, azimuth 200, SNR 35, not used; "
            "12: elevation 30, azimuth 45, SNR 41, used; "
            "R02: elevation 20, azimuth 200, SNR 31, not used; "
            "E05: elevation 11, azimuth 100, SNR 30, not used");
}

// What holds of the description drawn is kept: each frame's must read as if written whole,
// whichever satellites changed, came or went, first, last or between those that stayed.
TEST_F(Satellites, TheDescriptionFollowsEveryChange) {
  ui_.framed = true;
  // The keys are shorthand for the frames below: "12u" is satellite 12 when used, and "R02'" and
  // "R02s" are R02 with SNR 33 and 9. The single-digit SNR makes the part one character shorter,
  // which moves whatever comes after it.
  const std::map<std::string, std::string> parts = {
      {"03", "03: elevation 10, azimuth 20, SNR 30, not used"},
      {"05", "05: elevation 60, azimuth 200, SNR 35, not used"},
      {"5", "5: elevation 60, azimuth 200, SNR 35, not used"},
      {"12", "12: elevation 30, azimuth 45, SNR 40, not used"},
      {"12u", "12: elevation 30, azimuth 45, SNR 40, used"},
      {"R02", "R02: elevation 20, azimuth 200, SNR 31, not used"},
      {"R02'", "R02: elevation 20, azimuth 200, SNR 33, not used"},
      {"R02s", "R02: elevation 20, azimuth 200, SNR 9, not used"},
      {"R03", "R03: elevation 25, azimuth 300, SNR 29, not used"},
      {"E05", "E05: elevation 10, azimuth 100, SNR 30, not used"},
  };
  // A frame lists only the sentences that arrive, but everything that must then be shown. Systems
  // not sent again stay, because the clock stands still in this test.
  const struct {
    const char* legend;
    std::vector<const char*> bodies;
    std::vector<const char*> shown;
  } frames[] = {
      {"every system",
       {"GPGSV,1,1,02,12,30,045,40,05,60,200,35", "GLGSV,1,1,02,66,20,200,31,67,25,300,29",
        "GAGSV,1,1,01,05,10,100,30"},
       {"05", "12", "R02", "R03", "E05"}},
      {"one between others",
       {"GLGSV,1,1,02,66,20,200,33,67,25,300,29"},
       {"05", "12", "R02'", "R03", "E05"}},
      {"one shorter between others",
       {"GLGSV,1,1,02,66,20,200,9,67,25,300,29"},
       {"05", "12", "R02s", "R03", "E05"}},
      {"a label written shorter, one longer after it",
       {"GPGSV,1,1,02,12,30,045,40,5,60,200,35", "GLGSV,1,1,02,66,20,200,33,67,25,300,29"},
       {"5", "12", "R02'", "R03", "E05"}},
      {"the first gone", {"GPGSV,1,1,01,12,30,045,40"}, {"12", "R02'", "R03", "E05"}},
      {"one come first",
       {"GPGSV,1,1,02,12,30,045,40,03,10,020,30"},
       {"03", "12", "R02'", "R03", "E05"}},
      {"the last gone", {"GAGSV,1,1,00"}, {"03", "12", "R02'", "R03"}},
      {"one now used, the rest as they were",
       {"GPGSA,A,3,12,,,,,,,,,,,,2.0,1.0,1.7", "GLGSV,1,1,02,66,20,200,33,67,25,300,29"},
       {"03", "12u", "R02'", "R03"}},
      {"the last come back", {"GAGSV,1,1,01,05,10,100,30"}, {"03", "12u", "R02'", "R03", "E05"}},
      {"one between gone", {"GLGSV,1,1,01,67,25,300,29"}, {"03", "12u", "R03", "E05"}},
  };
  for (const auto& frame : frames) {
    for (const char* body : frame.bodies) Feed(body);
    ui_.EndFrame();
    std::string expected;
    for (const char* shown : frame.shown)
      expected += (expected.empty() ? "" : "; ") + parts.at(shown);
    EXPECT_EQ(ui_.AccessibleDescription(Control::SkyChart), expected) << frame.legend;
    EXPECT_EQ(ui_.AccessibleDescription(Control::SignalChart), expected) << frame.legend;
  }
}

// The shared recordings joined, with frames of one to seven sentences and a clock that lets sources
// drop out and come back: after every frame that completed a cycle, the charts and their
// description read as if drawn whole from the sky that holds then.
TEST_F(Satellites, EveryFrameOfTheRecordingsReadsAsIfDrawnWhole) {
  ui_.framed = true;
  std::vector<std::string> lines;
  for (const char* name : {"mt3339.log", "mtk-3301.log", "beidou-bd.log", "furuno_gl_ga.log",
                           "st-teseo-liv3f.log", "furuno_gl_ga.log", "mt3339.log"}) {
    std::ifstream file(std::string(QUELMAR_TEST_DATA) + "/" + name, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
      // Cutting at the carriage return and adding the line end again gives each sentence the same
      // ending, whether or not the recording had the return.
      if (line.starts_with('$')) lines.push_back(line.substr(0, line.find('\r')) + "\r\n");
    }
  }
  // A recording that cannot be opened yields no lines, and with none at all the loop below would
  // pass without checking anything.
  ASSERT_GT(lines.size(), 1000u);
  constexpr double kDegree = 3.141592653589793 / 180;
  std::size_t sentence = 0, frames = 0;
  while (sentence < lines.size()) {
    bool completed = false;
    // Frame sizes run from 1 to 7 sentences and then start over, so a cycle's end falls at
    // changing places within a frame.
    for (std::size_t n = 1 + frames % 7; n > 0 && sentence < lines.size(); --n) {
      changes_ = dispatcher_.Dispatch(lines[sentence++]);
      if (changes_ && changes_->sky) {
        sky_.Changed(state_.sky, state_.used);
        completed = true;
      }
      // The step alternates every 300 sentences. At 150 ms the sources keep up; at 1 s a source
      // can go more than 3 seconds unheard and drop out, to return later.
      now_ += (sentence / 300) % 2 == 0 ? 150ms : 1s;
    }
    ui_.EndFrame();
    ++frames;
    // Without a completed cycle the view was not told of any change, so the charts may rightly
    // differ from the state by now.
    if (!completed) continue;
    std::string description;
    std::vector<testing::Bar> bars;
    std::vector<std::pair<double, double>> places;
    // The expected texts, bars and places are built from the state at the end of the frame. A GSA
    // that came after the completing message but within the frame counts too, so the waiting draw
    // has to show the sky and used set as they are then.
    for (const SkySatellite* s : state_.sky.Shown()) {
      const bool used = state_.used.Contains(s->id);
      description += (description.empty() ? "" : "; ") + s->label + ": elevation " +
                     std::to_string(s->elevationValue) + ", azimuth " +
                     std::to_string(s->azimuthValue) + ", SNR " + std::to_string(s->snrValue) +
                     (used ? ", used" : ", not used");
      bars.push_back({static_cast<double>(s->snrValue), s->label, used ? ui::kBlue : ui::kSilver});
      const double e = static_cast<double>(s->elevationValue) * kDegree;
      const double a = static_cast<double>(s->azimuthValue) * kDegree;
      places.emplace_back(100 * std::cos(e) * std::sin(a), 100 * std::cos(e) * std::cos(a));
    }
    if (description.empty()) description = "No satellite in view";
    ASSERT_EQ(ui_.AccessibleDescription(Control::SkyChart), description) << "frame " << frames;
    ASSERT_EQ(ui_.AccessibleDescription(Control::SignalChart), description) << "frame " << frames;
    const auto drawn = Bars();
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(drawn.size(), bars.size()) << "frame " << frames;
    const auto bubbles = Bubbles();
    for (std::size_t i = 0; i < bars.size(); ++i) {
      EXPECT_EQ(drawn[i].label, bars[i].label) << "frame " << frames;
      EXPECT_EQ(drawn[i].value, bars[i].value) << "frame " << frames;
      EXPECT_EQ(drawn[i].colour, bars[i].colour) << "frame " << frames;
      EXPECT_NEAR(bubbles[4 + i].x, places[i].first, 1e-9) << "frame " << frames;
      EXPECT_NEAR(bubbles[4 + i].y, places[i].second, 1e-9) << "frame " << frames;
    }
  }
}

// The waiting draw belongs to a view that is destroyed before the frame ends. The view has to
// withdraw it, or EndFrame would run it on an object that no longer exists; a refill count of 0
// shows that nothing ran.
TEST(SkyView, ADrawStillWaitingGoesWithTheView) {
  FramedUi ui;
  ui.framed = true;
  ReceiverState state;
  auto view = std::make_unique<view::SkyView>(ui);
  view->Changed(state.sky, state.used);
  view.reset();
  ui.EndFrame();
  EXPECT_EQ(ui.refills, 0);
}

}  // namespace
}  // namespace quelmar::decode
