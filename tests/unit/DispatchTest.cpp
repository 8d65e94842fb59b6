#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeUi.h"
#include "Nmea.h"
#include "TempDir.h"
#include "decode/Dispatcher.h"
#include "session/Program.h"

namespace quelmar::decode {
namespace {

using testing::Sentence;
using ui::Control;

// The whole path of a sentence on the user-interface thread: decoding, then the window.
class Dispatch : public ::testing::Test {
 protected:
  void Send(const std::string& sentence) { program_.DispatchSentence(sentence); }

  testing::FakeUi ui_;
  session::Program program_{ui_, session::Platform{}};
  link::NmeaLog& log_ = program_.Log();
  ReceiverState& state_ = program_.State();
};

TEST(DispatchTable, FirstMatchingRowWins) {
  const std::pair<const char*, SentenceKind> rows[] = {
      {"GPGGA", SentenceKind::GGA},
      {"GNGGA", SentenceKind::GGA},  // any talker
      {"GPGLL", SentenceKind::GLL},
      {"GNRMC", SentenceKind::RMC},
      {"GPGSV", SentenceKind::GSV},
      {"GPZDA", SentenceKind::ZDA},
      {"PMTK001", SentenceKind::ReceiverReply},
      {"PMTKCHN", SentenceKind::ReceiverReply},  // MTK wins over CHN
      {"XMTKZZZ", SentenceKind::ReceiverReply},  // MTK at 2 to 4 whatever follows
      {"PZRK", SentenceKind::MakerReply},
      {"GPXXCHN", SentenceKind::Channels},  // CHN at 5 to 7
      {"GPXCHN", SentenceKind::Other},      // one place off
      {"GP", SentenceKind::Other},
      {"GPGG", SentenceKind::Other},  // too short for GGA
      {"POLYN", SentenceKind::Other},
  };
  for (const auto& [address, kind] : rows) EXPECT_EQ(KindOf(address), kind) << address;
}

TEST_F(Dispatch, EveryKindIsEchoedAndOnlyItsDecoderActs) {
  struct Row {
    const char* legend;
    std::string sentence;
    bool latitude;  // position decoded
    bool chn;       // ticked the MCHN indicator
  };
  const Row rows[] = {
      {"GGA", Sentence("GPGGA,1,2447.0894,N,12118.7777,E,1,8,1,10,M,0,M,,"), true, false},
      {"GLL", Sentence("GPGLL,2447.0894,N,12118.7777,E,1,A"), true, false},
      {"RMC with GN talker", Sentence("GNRMC,1,A,2447.0894,N,12118.7777,E,0,0,010110,,"), true,
       false},
      {"ZDA decodes nothing", Sentence("GPZDA,202640.000,13,04,2015,,"), false, false},
      {"a reply", Sentence("PMTK001,604,3"), false, false},
      {"maker's own replies", Sentence("PZRK,1"), false, false},
      {"CHN at 5 to 7", Sentence("GPXXCHN,1"), false, true},
      {"unknown kind", Sentence("POLYN,1"), false, false},
  };
  for (const auto& row : rows) {
    state_ = ReceiverState{};
    ui_.SetChecked(Control::MchnIndicator, false);
    ui_.SetText(Control::SentenceEcho, "");
    Send(row.sentence);
    EXPECT_EQ(!state_.texts.latitude.empty(), row.latitude) << row.legend;
    EXPECT_EQ(ui_.Checked(Control::MchnIndicator), row.chn) << row.legend;
    EXPECT_EQ(ui_.Text(Control::SentenceEcho), row.sentence)
        << row.legend << ": every kind is echoed";
  }
}

TEST_F(Dispatch, SbasBoxIsWrittenByGgaAlone) {
  Send(Sentence("GPGGA,1,2447.0894,N,12118.7777,E,2,8,1,10,M,0,M,,"));
  EXPECT_EQ(ui_.Text(Control::SbasBox), "SBAS");
  ui_.SetText(Control::SbasBox, "typed");
  Send(Sentence("GPRMC,235959.000,A,2447.0894,N,12118.7777,E,10.3,0,311210,,"));
  EXPECT_EQ(ui_.Text(Control::SbasBox), "typed") << "unlike the texts, not refreshed by others";
  Send(Sentence("GPGGA,1,2447.0894,N,12118.7777,E,1,8,1,10,M,0,M,,"));
  EXPECT_EQ(ui_.Text(Control::SbasBox), "NO Fix");
}

// The log buttons are set again after the link's switch has set them, though the log state is
// the same.
TEST(LogButtons, FollowTheLogAfterTheLinkSwitchSetThem) {
  testing::FakeUi ui;
  view::LinkView view(ui);
  view.ShowLogState(true);
  view.ShowLinkOn();  // enables every command, Start among them
  view.ShowLogState(true);
  EXPECT_FALSE(ui.Enabled(Control::StartLogButton));
  EXPECT_TRUE(ui.Enabled(Control::StopLogButton));
  view.ShowLinkOff();
  view.ShowLinkOn();
  view.ShowLogState(true);
  EXPECT_FALSE(ui.Enabled(Control::StartLogButton));
  EXPECT_TRUE(ui.Enabled(Control::StopLogButton));
}

TEST_F(Dispatch, WrongChecksumLeavesNoTrace) {
  testing::TempDir dir;
  ASSERT_TRUE(log_.Open(dir / "log.TXT"));
  ui_.SetText(Control::DateBox, "untouched");
  ui_.SetEnabled(Control::StartLogButton, true);
  std::string gga = Sentence("GPGGA,1,2447.0894,N,12118.7777,E,2,8,1,10,M,0,M,,");
  gga[gga.size() - 3] ^= 1;
  Send(gga);
  EXPECT_EQ(ui_.Text(Control::SentenceEcho), "");
  EXPECT_EQ(ui_.Text(Control::DateBox), "untouched");
  EXPECT_EQ(ui_.Text(Control::SbasBox), "");
  EXPECT_TRUE(ui_.Enabled(Control::StartLogButton));
  log_.Close();
  EXPECT_EQ(testing::ReadFile(dir / "log.TXT"), "");
}

TEST_F(Dispatch, RefreshCopiesAllEightTextsEveryTime) {
  Send(Sentence("GPRMC,235959.000,A,2447.0894,N,12118.7777,E,10.3,0,311210,,"));
  Send(Sentence("GPGSA,A,3,05,,,,,,,,,,,,2.0,1.0,1.7"));
  Send(Sentence("GPGGA,1,2447.0894,N,12118.7777,E,1,8,1,-12.0,M,0,M,,"));
  ui_.SetText(Control::SpeedBox, "typed");
  Send(Sentence("GPZDA,202640.000,13,04,2015,,"));
  const std::pair<Control, const char*> shown[] = {
      {Control::DateBox, "2010/12/31"},
      {Control::TimeBox, "23:59:59"},
      {Control::FixModeBox, "3D"},
      {Control::LatitudeBox, "N 24°47'05.36\""},
      {Control::LongitudeBox, "E 121°18'46.66\""},
      {Control::SpeedBox, "19.07 km/h"},
      {Control::PdopBox, "2.0"},
      {Control::AltitudeBox, "-12.0"},
  };
  for (const auto& [control, text] : shown)
    EXPECT_EQ(ui_.Text(control), text) << ObjectName(control);
}

TEST_F(Dispatch, MemoIsClearedPastFiftyLines) {
  const std::string zda = Sentence("GPZDA,202640.000,13,04,2015,,");
  for (int i = 0; i < 51; ++i) Send(zda);
  EXPECT_EQ(ui_.MemoLineCount(Control::SentenceEcho), 51);
  Send(zda);
  EXPECT_EQ(ui_.Text(Control::SentenceEcho), zda) << "the 52nd sentence shows alone";
}

TEST_F(Dispatch, MemoIsClearedPastFiveThousandCharacters) {
  const std::string longOne = Sentence("GPTXT," + std::string(2600, 'a'));
  Send(longOne);
  Send(longOne);
  EXPECT_EQ(ui_.MemoLength(Control::SentenceEcho), static_cast<int>(2 * longOne.size()));
  Send(longOne);
  EXPECT_EQ(ui_.Text(Control::SentenceEcho), longOne);
}

TEST_F(Dispatch, LogStepWritesExactlyTheSentenceAndSetsTheButtons) {
  testing::TempDir dir;
  const std::string first = Sentence("GPZDA,202640.000,13,04,2015,,") + "noise\r\n";
  const std::string second = Sentence("PMTK001,604,3", "\n");
  Send(first);
  EXPECT_TRUE(ui_.Enabled(Control::StartLogButton));
  EXPECT_FALSE(ui_.Enabled(Control::StopLogButton));

  ASSERT_TRUE(log_.Open(dir / "trip.TXT"));
  Send(first);
  EXPECT_FALSE(ui_.Enabled(Control::StartLogButton));
  EXPECT_TRUE(ui_.Enabled(Control::StopLogButton));
  Send(second);
  log_.Close();
  Send(first);
  EXPECT_TRUE(ui_.Enabled(Control::StartLogButton));
  EXPECT_FALSE(ui_.Enabled(Control::StopLogButton));
  EXPECT_EQ(testing::ReadFile(dir / "trip.TXT"), first + second);
}

TEST(NmeaLog, OpenEmptiesAnExistingFileAndReportsFailure) {
  testing::TempDir dir;
  { std::ofstream(dir / "old.TXT") << "earlier recording"; }
  link::NmeaLog log;
  EXPECT_TRUE(log.Open(dir / "old.TXT"));
  EXPECT_TRUE(log.LogActive());
  log.Write("$X*58\r\n");
  log.Close();
  EXPECT_EQ(testing::ReadFile(dir / "old.TXT"), "$X*58\r\n");
  EXPECT_FALSE(log.Open(dir / "no-such-dir/x.TXT"));
  EXPECT_FALSE(log.LogActive());
}

}  // namespace
}  // namespace quelmar::decode
