#include <gtest/gtest.h>

#include "FakeUi.h"
#include "Nmea.h"
#include "decode/Dispatcher.h"
#include "decode/SatelliteDecoders.h"
#include "view/SkyView.h"

namespace quelmar::decode {
namespace {

using testing::Sentence;
using ui::Control;

TEST(FixModeText, Cases) {
  const std::pair<const char*, const char*> cases[] = {
      {"1", "No Fix"}, {"", "No Fix"}, {"2", "2D"},    {"3", "3D"},
      {" 3", "3D"},    {"03", "3D"},   {"4", "No Fix"}};
  for (const auto& [field, text] : cases) EXPECT_EQ(FixModeText(field), text) << field;
}

class Satellites : public ::testing::Test {
 protected:
  void Decode(const std::string& sentence) { changes_ = dispatcher_.Dispatch(sentence); }
  // What the window does after every sentence: draws the cycle its last message completed.
  void Redraw() {
    if (changes_ && changes_->skyCycle) view::DrawSky(ui_, *changes_->skyCycle, state_.texts);
  }
  bool CycleComplete() const { return changes_ && changes_->skyCycle; }
  std::vector<testing::Bubble> Bubbles() const { return ui_.Bubbles(Control::SkySeries); }
  std::vector<testing::Bar> Bars() const { return ui_.Bars(Control::SignalSeries); }

  testing::FakeUi ui_;
  ReceiverState state_;
  SentenceDispatcher dispatcher_{state_, HostSettings{}};
  std::optional<Changes> changes_;
};

TEST_F(Satellites, GsaGivesModePdopAndUsedSatellites) {
  Decode("$GPGSA,A,3,20,16,09,03,07,10,23,19,27,30,,,1.64,0.98,1.31*05\r\n");
  EXPECT_EQ(state_.texts.fixMode, "3D");
  EXPECT_EQ(state_.texts.pdop, "1.64");
  EXPECT_EQ(state_.texts.usedPrn[0], "20");
  EXPECT_EQ(state_.texts.usedPrn[9], "30");
  EXPECT_EQ(state_.texts.usedPrn[10], "");
  EXPECT_EQ(state_.texts.usedPrn[12], "");
}

TEST_F(Satellites, CycleCompletesOnTheLastMessage) {
  Decode("$GPGSV,3,1,12,09,88,089,31,07,60,281,44,23,55,123,33,10,44,274,32*78\r\n");
  EXPECT_FALSE(CycleComplete());
  EXPECT_EQ(state_.satellites.prn[7], "07");
  EXPECT_EQ(state_.satellites.elevation[9], "88");
  EXPECT_EQ(state_.satellites.azimuth[23], "123");
  EXPECT_EQ(state_.satellites.snr[10], "32");
  Decode("$GPGSV,3,3,12,19,13,123,27,03,07,176,19,05,05,328,13,47,,,*41\r\n");
  ASSERT_TRUE(CycleComplete()) << "out of order, but its number equals its total";
  EXPECT_EQ(changes_->skyCycle->prn[47], "47");
  EXPECT_EQ(changes_->skyCycle->prn[7], "07") << "the whole cycle is handed over";
  EXPECT_EQ(state_.satellites.prn[7], "") << "and the next one starts empty";
}

TEST_F(Satellites, PositionsFollowElevationAndAzimuth) {
  Decode(Sentence("GPGSV,1,1,04,01,90,123,40,02,00,090,41,03,45,180,42,04,,,43"));
  Redraw();
  const auto bubbles = Bubbles();
  ASSERT_EQ(bubbles.size(), 8u);
  const std::pair<double, double> expected[] = {{0, 0}, {100, 0}, {0, -70.710678}, {0, 100}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(bubbles[4 + i].x, expected[i].first, 1e-5) << i;
    EXPECT_NEAR(bubbles[4 + i].y, expected[i].second, 1e-5) << i;
    EXPECT_EQ(bubbles[4 + i].radius, 20);
  }
}

TEST_F(Satellites, AnchorsComeFirstThenOneBarAndBubblePerPrnAscending) {
  Decode(Sentence("GPGSA,A,3,05,12,,,,,,,,,,,2.0,1.0,1.7"));
  Decode(Sentence("GPGSV,1,1,03,12,30,045,,09,60,200,35,05,10,300,28"));
  Redraw();
  const auto bubbles = Bubbles();
  ASSERT_EQ(bubbles.size(), 7u);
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

TEST_F(Satellites, UsedPrnsCompareAsText) {
  Decode(Sentence("GPGSA,A,3,7,,,,,,,,,,,,2.0,1.0,1.7"));
  EXPECT_EQ(view::SatColour("07", state_.texts), ui::kSilver);
  EXPECT_EQ(view::SatColour("7", state_.texts), ui::kBlue);
}

TEST_F(Satellites, ACompleteCycleLeavesTheTablesEmptyButKeepsUsedPrns) {
  Decode(Sentence("GPGSA,A,3,05,,,,,,,,,,,,2.0,1.0,1.7"));
  Decode(Sentence("GPGSV,1,1,01,05,10,300,28"));
  Redraw();
  EXPECT_EQ(state_.satellites.prn[5], "");
  EXPECT_EQ(state_.satellites.snr[5], "");
  EXPECT_EQ(state_.texts.usedPrn[0], "05");
  // The next cycle lacks 05: it disappears.
  Decode(Sentence("GPGSV,1,1,01,06,10,300,28"));
  Redraw();
  ASSERT_EQ(Bars().size(), 1u);
  EXPECT_EQ(Bars()[0].label, "06");
}

TEST_F(Satellites, EmptyCycleLeavesOnlyTheAnchors) {
  for (const char* body : {"GPGSV,1,1,00", "GPGSV,,,00"}) {
    Decode(Sentence("GPGSV,1,1,01,05,10,300,28"));
    Redraw();
    Decode(Sentence(body));
    EXPECT_TRUE(CycleComplete()) << body;
    Redraw();
    EXPECT_EQ(Bubbles().size(), 4u) << body;
    EXPECT_TRUE(Bars().empty()) << body;
  }
}

TEST_F(Satellites, PrnsBeyondTheTablesAreSkipped) {
  Decode(Sentence("GPGSV,1,1,04,63,10,100,20,64,10,100,20,193,40,200,30,-5,10,10,10"));
  Redraw();
  ASSERT_EQ(Bars().size(), 1u);
  EXPECT_EQ(Bars()[0].label, "63");
}

}  // namespace
}  // namespace quelmar::decode
