#include <gtest/gtest.h>

#include "FakeUi.h"
#include "Nmea.h"
#include "decode/Dispatcher.h"
#include "decode/ReplyDecoder.h"

namespace quelmar::decode {
namespace {

using testing::Sentence;
using ui::Control;

class Replies : public ::testing::Test {
 protected:
  Replies() : dispatcher_(ui_, state_, log_, HostSettings{}), replies_(ui_) {
    dispatcher_.SetReplyDecoder([this](const FieldTable& f) { replies_.DecodeReply(f); });
    replies_.SetShowEpoStatus([this](const FieldTable& f) { epoStatus_.emplace_back(f[1]); });
  }
  void Receive(const std::string& body) { dispatcher_.DispatchSentence(Sentence(body)); }
  std::vector<std::pair<std::string, std::string>> Boxes() const {
    std::vector<std::pair<std::string, std::string>> boxes;
    for (const auto& m : ui_.Messages()) boxes.emplace_back(m.text, m.title);
    return boxes;
  }

  testing::FakeUi ui_;
  ReceiverState state_;
  NmeaLog log_;
  SentenceDispatcher dispatcher_;
  ReplyDecoder replies_;
  std::vector<std::string> epoStatus_;
};

TEST_F(Replies, Acknowledgements) {
  using Box = std::pair<std::string, std::string>;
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
  ASSERT_FALSE(ui_.Messages().empty());
  EXPECT_EQ(ui_.QueuedMessages().size(), ui_.Messages().size()) << "none is waited for";
}

TEST_F(Replies, FailedSettingSaysWhatWasRefusedAndWhy) {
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
  const std::pair<const char*, int> cases[] = {{"1000", 0}, {"500", 1}, {"333", 2}, {"250", 3},
                                               {"200", 4},  {"100", 4}, {"", 4},    {"abc", 4}};
  for (const auto& [interval, index] : cases) {
    Receive(std::string("PMTK500,") + interval + ",0,0,0,0");
    EXPECT_EQ(ui_.SelectedIndex(Control::cbFix), index)
        << interval << ": other values change nothing";
  }
}

TEST_F(Replies, DgpsModeChecksOneOfTheStatusButtons) {
  Receive("PMTK501,2");
  EXPECT_TRUE(ui_.Checked(Control::rbWAAS));
  EXPECT_FALSE(ui_.Checked(Control::rbDisable));
  Receive("PMTK501,1");
  EXPECT_TRUE(ui_.Checked(Control::rbWAAS)) << "1 changes nothing";
  Receive("PMTK501,");
  EXPECT_TRUE(ui_.Checked(Control::rbDisable)) << "an empty field reads as 0";
}

TEST_F(Replies, OutputRatesGoToIndicatorsAndBoxes) {
  Receive("PMTK514,1,1,0,5,1,5,0,0,0,0,0,0,0,0,0,0,0,2,7");
  const std::tuple<Control, Control, bool, int> expected[] = {
      {Control::CheckBox5, Control::cbGLL, true, 1},
      {Control::CheckBox4, Control::cbRMC, true, 1},
      {Control::CheckBox6, Control::cbVTG, false, 0},
      {Control::CheckBox1, Control::cbGGA, true, 5},
      {Control::CheckBox2, Control::cbGSA, true, 1},
      {Control::CheckBox3, Control::cbGSV, true, 5},
      {Control::CheckBox7, Control::cbZDA, true, 2},
      {Control::CheckBox9, Control::cbMCHN, true, -1},
  };
  for (const auto& [indicator, box, checked, index] : expected) {
    EXPECT_EQ(ui_.Checked(indicator), checked) << ObjectName(indicator);
    EXPECT_EQ(ui_.SelectedIndex(box), index) << ObjectName(box);
  }
  Receive("PMTK514,0,1");
  EXPECT_FALSE(ui_.Checked(Control::CheckBox1)) << "missing fields report the sentence as off";
  EXPECT_EQ(ui_.SelectedIndex(Control::cbGGA), 0);
  Receive("PMTK514,-1,0");
  EXPECT_TRUE(ui_.Checked(Control::CheckBox5));
  EXPECT_EQ(ui_.SelectedIndex(Control::cbGLL), -1);
}

TEST_F(Replies, FirmwareRelease) {
  for (Control c : {Control::Button2, Control::Button3, Control::Button4}) ui_.SetEnabled(c, true);
  Receive("PMTK705,AXN_1.30,0000,20090609,");
  EXPECT_EQ(ui_.Text(Control::Label27), "AXN_1.30,0000,20090609,");
  EXPECT_TRUE(ui_.Enabled(Control::Button3));
  for (const char* release : {"M-core_1.94", "AXN", ""}) {
    for (Control c : {Control::Button2, Control::Button3, Control::Button4})
      ui_.SetEnabled(c, true);
    Receive(std::string("PMTK705,") + release + ",1,2,3");
    for (Control c : {Control::Button2, Control::Button3, Control::Button4}) {
      EXPECT_FALSE(ui_.Enabled(c)) << release << ' ' << ObjectName(c);
    }
    EXPECT_EQ(ui_.Text(Control::Label27), std::string(release) + ",1,2,3");
  }
}

TEST_F(Replies, EpoStatusIsHandedOnAndUnnumberedRepliesAreIgnored) {
  Receive("PMTK707,28,1507,0,1513,583200,1,2,3");
  EXPECT_EQ(epoStatus_, std::vector<std::string>{"28"});
  const std::string before = ui_.Text(Control::Label27);
  for (const char* body : {"PMTKCHN,21312,02001", "PMTKLOG,1,2", "PMTK999,1", "PMTK010,001"})
    Receive(body);
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_EQ(epoStatus_.size(), 1u);
  EXPECT_FALSE(ui_.Checked(Control::CheckBox9));
}

TEST_F(Replies, OneDgpsSettingRoundTripShowsOneBox) {
  // What the receiver sends back for PMTK301, PMTK401 and PMTK313.
  Receive("PMTK001,301,3");
  Receive("PMTK501,2");
  Receive("PMTK001,313,3");
  EXPECT_EQ(ui_.Messages().size(), 1u);
  EXPECT_TRUE(ui_.Checked(Control::rbWAAS));
}

}  // namespace
}  // namespace quelmar::decode
