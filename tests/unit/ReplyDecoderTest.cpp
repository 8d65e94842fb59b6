/*
 * Sends PMTK replies through session::Program and checks what they change in a fake window:
 * message boxes, labels, buttons, check marks and list selections. Receive builds the sentence and
 * dispatches it, and the assertions then read what FakeUi recorded. Every test starts with a fresh
 * window and program, but within a test the window keeps its state from one reply to the next, so
 * the order of the replies matters.
 */
#include <gtest/gtest.h>

#include "FakeUi.h"
#include "Nmea.h"
#include "decode/ReplyDecoder.h"
#include "session/Program.h"

namespace quelmar::decode {
namespace {

using testing::Sentence;
using ui::Control;

// Replies on the whole path of a sentence: decoded, then shown in the window.
class Replies : public ::testing::Test {
 protected:
  void Receive(const std::string& body) { program_.DispatchSentence(Sentence(body)); }
  // Leaves out each message's detail, which the test of refused settings checks on its own.
  std::vector<std::pair<std::string, std::string>> Boxes() const {
    std::vector<std::pair<std::string, std::string>> boxes;
    for (const auto& m : ui_.Messages()) boxes.emplace_back(m.text, m.title);
    return boxes;
  }
  std::size_t EpoStatusTexts() const { return ui_.TextHistory(Control::EpoStatusLabel).size(); }

  testing::FakeUi ui_;
  session::Program program_{ui_, session::Platform{}};
};

TEST_F(Replies, Acknowledgements) {
  using Box = std::pair<std::string, std::string>;
  // Of these results only 3 is a success: 2, 0 and a missing one all give the failure box. An
  // acknowledgement of 313 shows no box with result 3 or 1, and PMTK0001 is taken by its number,
  // as 1.
  const std::pair<const char*, std::vector<Box>> cases[] = {
      {"PMTK001,314,3", {{"Set Successful!", "Send ok"}}},
      {"PMTK001,314,2", {{"Set Failed!", "Error"}}},
      {"PMTK001,300,0", {{"Set Failed!", "Error"}}},
      {"PMTK001,300", {{"Set Failed!", "Error"}}},
      {"PMTK001,313,3", {}},
      {"PMTK001,313,1", {}},
      {"PMTK0001,127,3", {{"Set Successful!", "Send ok"}}},
  };
  for (const auto& [body, boxes] : cases) {
    ui_.ClearMessages();
    Receive(body);
    EXPECT_EQ(Boxes(), boxes) << body;
  }
  // The last row leaves one box, so the comparison below is not merely 0 against 0.
  ASSERT_FALSE(ui_.Messages().empty());
  EXPECT_EQ(ui_.QueuedMessages().size(), ui_.Messages().size()) << "none is waited for";
}

TEST_F(Replies, FailedSettingSaysWhatWasRefusedAndWhy) {
  // Results 0, 1 and 2 have their own wording, while 7, which has none, is quoted. A result that
  // is missing, empty or not a number is reported as absent and not as 0.
  const std::pair<const char*, const char*> cases[] = {
      {"PMTK001,300,0", "The receiver answered PMTK300: invalid command."},
      {"PMTK001,300,1", "The receiver answered PMTK300: command not supported."},
      {"PMTK001,301,2", "The receiver answered PMTK301: valid command, but it failed."},
      {"PMTK001,300,7", "The receiver answered PMTK300: result 7."},
      {"PMTK001,314", "The receiver's reply to PMTK314 carried no result."},
      {"PMTK001,314,", "The receiver's reply to PMTK314 carried no result."},
      {"PMTK001,314,x", "The receiver's reply to PMTK314 carried no result."},
  };
  for (const auto& [body, detail] : cases) {
    ui_.ClearMessages();
    Receive(body);
    ASSERT_EQ(ui_.Messages().size(), 1u);
    EXPECT_EQ(ui_.Messages()[0].text, "Set Failed!");
    EXPECT_EQ(ui_.Messages()[0].detail, detail);
  }
}

TEST_F(Replies, FixIntervalSelectsTheRate) {
  // The rows run in order on one window. 200 selects index 4, and the last three rows expect 4
  // because an unlisted, empty or unreadable interval leaves the previous selection alone.
  const std::pair<const char*, int> cases[] = {{"1000", 0}, {"500", 1}, {"333", 2}, {"250", 3},
                                               {"200", 4},  {"100", 4}, {"", 4},    {"abc", 4}};
  for (const auto& [interval, index] : cases) {
    Receive(std::string("PMTK500,") + interval + ",0,0,0,0");
    EXPECT_EQ(ui_.SelectedIndex(Control::FixRateBox), index)
        << interval << ": other values change nothing";
  }
}

TEST_F(Replies, DgpsModeChecksOneOfTheStatusButtons) {
  Receive("PMTK501,2");
  EXPECT_TRUE(ui_.Checked(Control::DgpsStatusOn));
  EXPECT_FALSE(ui_.Checked(Control::DgpsStatusOff));
  Receive("PMTK501,1");
  EXPECT_TRUE(ui_.Checked(Control::DgpsStatusOn)) << "1 changes nothing";
  // On is still checked here, so this reply has to check Off itself.
  Receive("PMTK501,");
  EXPECT_TRUE(ui_.Checked(Control::DgpsStatusOff)) << "an empty field reads as 0";
}

TEST_F(Replies, OutputRatesGoToIndicatorsAndBoxes) {
  // Nineteen rates: the first six are GLL, RMC, VTG, GGA, GSA and GSV, the last two ZDA and MCHN.
  // The 7 for MCHN lights its indicator but leaves the box with no selection, index -1.
  Receive("PMTK514,1,1,0,5,1,5,0,0,0,0,0,0,0,0,0,0,0,2,7");
  const std::tuple<Control, Control, bool, int> expected[] = {
      {Control::GllIndicator, Control::GllRateBox, true, 1},
      {Control::RmcIndicator, Control::RmcRateBox, true, 1},
      {Control::VtgIndicator, Control::VtgRateBox, false, 0},
      {Control::GgaIndicator, Control::GgaRateBox, true, 5},
      {Control::GsaIndicator, Control::GsaRateBox, true, 1},
      {Control::GsvIndicator, Control::GsvRateBox, true, 5},
      {Control::ZdaIndicator, Control::ZdaRateBox, true, 2},
      {Control::MchnIndicator, Control::MchnRateBox, true, -1},
  };
  for (const auto& [indicator, box, checked, index] : expected) {
    EXPECT_EQ(ui_.Checked(indicator), checked) << ObjectName(indicator);
    EXPECT_EQ(ui_.SelectedIndex(box), index) << ObjectName(box);
  }
  // GGA was at 5 above, so reading 0 afterwards shows that a short reply resets it.
  Receive("PMTK514,0,1");
  EXPECT_FALSE(ui_.Checked(Control::GgaIndicator)) << "missing fields report the sentence as off";
  EXPECT_EQ(ui_.SelectedIndex(Control::GgaRateBox), 0);
  Receive("PMTK514,-1,0");
  EXPECT_TRUE(ui_.Checked(Control::GllIndicator));
  EXPECT_EQ(ui_.SelectedIndex(Control::GllRateBox), -1);
}

TEST_F(Replies, FirmwareRelease) {
  for (Control c : {Control::QueryEpoButton, Control::UpdateEpoButton, Control::EraseEpoButton})
    ui_.SetEnabled(c, true);
  Receive("PMTK705,AXN_1.30,0000,20090609,");
  EXPECT_EQ(ui_.Text(Control::FirmwareLabel), "AXN_1.30,0000,20090609,");
  EXPECT_TRUE(ui_.Enabled(Control::UpdateEpoButton));
  // These releases switch the EPO buttons off; AXN without a version is treated like an empty
  // release. The buttons are enabled again before each one, so every reply has to disable them
  // itself.
  for (const char* release : {"M-core_1.94", "AXN", ""}) {
    for (Control c : {Control::QueryEpoButton, Control::UpdateEpoButton, Control::EraseEpoButton})
      ui_.SetEnabled(c, true);
    Receive(std::string("PMTK705,") + release + ",1,2,3");
    for (Control c : {Control::QueryEpoButton, Control::UpdateEpoButton, Control::EraseEpoButton}) {
      EXPECT_FALSE(ui_.Enabled(c)) << release << ' ' << ObjectName(c);
    }
    EXPECT_EQ(ui_.Text(Control::FirmwareLabel), std::string(release) + ",1,2,3");
  }
}

TEST_F(Replies, EpoStatusIsHandedOnAndUnnumberedRepliesAreIgnored) {
  Receive("PMTK707,28,1507,0,1513,583200,1,2,3");
  EXPECT_EQ(EpoStatusTexts(), 1u);
  const std::string before = ui_.Text(Control::FirmwareLabel);
  // The first two have no number after PMTK; the other two have one but bring about no box and no
  // EPO status text.
  for (const char* body : {"PMTKCHN,21312,02001", "PMTKLOG,1,2", "PMTK999,1", "PMTK010,001"})
    Receive(body);
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_EQ(EpoStatusTexts(), 1u);
  EXPECT_FALSE(ui_.Checked(Control::MchnIndicator));
}

TEST_F(Replies, OneDgpsSettingRoundTripShowsOneBox) {
  // What the receiver sends back for PMTK301, PMTK401 and PMTK313.
  Receive("PMTK001,301,3");
  Receive("PMTK501,2");
  Receive("PMTK001,313,3");
  // The box comes from the 301 acknowledgement; the one for 313 is silent, so one setting is not
  // announced twice.
  EXPECT_EQ(ui_.Messages().size(), 1u);
  EXPECT_TRUE(ui_.Checked(Control::DgpsStatusOn));
}

}  // namespace
}  // namespace quelmar::decode
