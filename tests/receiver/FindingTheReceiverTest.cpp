#include <gtest/gtest.h>

#include <filesystem>

#include "FakeUi.h"
#include "ReceiverHarness.h"
#include "TempDir.h"
#include "session/ErrorDisplay.h"
#include "session/Program.h"
#include "ui/Version.h"

namespace quelmar::testing {
namespace {

using ui::Control;

// The whole program with the virtual receiver pinned as Com1: switching on, the rate the line
// runs at and what the user is told about it.
class FindingTheReceiver : public ::testing::Test {
 protected:
  explicit FindingTheReceiver(unsigned receiverBaud = 115200) : receiver_(WithBaud(receiverBaud)) {
    std::filesystem::create_directories(dir_.path() / "ports");
    std::filesystem::create_directories(dir_.path() / "sys");
    std::filesystem::create_symlink(receiver_.Device(), dir_.path() / "ports" / "com1");
    session::Platform platform;
    platform.ports = {dir_.path() / "ports", dir_.path() / "sys", "/dev"};
    program_ = std::make_unique<session::Program>(ui_, platform);
    // Sentences and the end of a search reach the program on the test's thread, in Pump.
    ui_.SetSyncMode(FakeUi::SyncMode::Queued);
  }
  ~FindingTheReceiver() override {
    if (ui_.Text(Control::LinkButton) == "Off")
      session::RunHandler(ui_, [&] { program_->LinkButtonClick(); });
    program_.reset();
  }
  static receiver::ReceiverOptions WithBaud(unsigned baud) {
    receiver::ReceiverOptions options = QuickOptions();
    options.baud = baud;
    return options;
  }

  void ClickOnOff() {
    session::RunHandler(ui_, [&] { program_->LinkButtonClick(); });
  }
  // Runs what the threads hand to the user-interface thread for `period`.
  void Pump(std::chrono::milliseconds period) {
    ui_.DrainUntil([] { return false; }, period);
  }
  // The Fix Time timer's ticks, one a second as the window gives them.
  void Seconds(int count) {
    for (int i = 0; i < count; ++i) {
      Pump(1s);
      program_->FixTimeTimerTick();
    }
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& message : ui_.Messages()) texts.push_back(message.text);
    return texts;
  }

  TempDir dir_;
  RunningReceiver receiver_;
  FakeUi ui_;
  std::unique_ptr<session::Program> program_;
};

TEST_F(FindingTheReceiver, AWrongFixedRateIsToldOnceAndTheLinkStaysOn) {
  ui_.SetText(Control::BaudBox, "9600");
  ClickOnOff();
  ASSERT_EQ(ui_.Text(Control::LinkButton), "Off");
  Seconds(5);
  ASSERT_EQ(MessageTexts(),
            std::vector<std::string>{"Data arrives at 9600 baud but no valid NMEA sentence: "
                                     "check the baud rate, or choose Auto."});
  EXPECT_EQ(ui_.Messages()[0].title, ui::kApplicationTitle);
  EXPECT_EQ(ui_.Text(Control::LinkButton), "Off") << "the link stays on";
}

TEST_F(FindingTheReceiver, TheRightFixedRateTellsNothing) {
  ClickOnOff();
  Seconds(4);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
  EXPECT_NE(ui_.Text(Control::FixModeBox), "") << "sentences arrived";
}

class AutoBaud : public FindingTheReceiver, public ::testing::WithParamInterface<unsigned> {
 protected:
  AutoBaud() : FindingTheReceiver(GetParam()) {}
};

TEST_P(AutoBaud, FindsTheReceiversRateAndGoesOnAsOnAtThatRate) {
  ui_.SetText(Control::BaudBox, "Auto");
  ClickOnOff();
  EXPECT_EQ(ui_.Text(Control::LinkButton), "On") << "off while the search runs";
  for (Control c : {Control::BaudBox, Control::PortBox})
    EXPECT_FALSE(ui_.Enabled(c)) << ui::ObjectName(c);
  EXPECT_TRUE(ui_.Enabled(Control::LinkButton)) << "it cancels the search";
  program_->LoadTimerTick();
  EXPECT_EQ(ui_.Text(Control::LoadPercent), "--") << "no rate to estimate at yet";

  ASSERT_TRUE(ui_.DrainUntil([&] { return ui_.Text(Control::LinkButton) == "Off"; }, 8s));
  EXPECT_EQ(ui_.Text(Control::BaudBox), std::to_string(GetParam()));
  EXPECT_TRUE(ui_.Enabled(Control::LinkButton));
  EXPECT_FALSE(ui_.Enabled(Control::BaudBox));
  EXPECT_TRUE(ui_.TimerEnabled(Control::QueryTimer));
  EXPECT_TRUE(ui_.TimerEnabled(Control::FixTimeTimer));
  program_->LoadTimerTick();
  EXPECT_NE(ui_.Text(Control::LoadPercent), "--") << "estimated at the rate found";
  EXPECT_TRUE(ui_.DrainUntil([&] { return !ui_.Text(Control::FixModeBox).empty(); }, 3s))
      << "sentences arrive on the receive thread";
  Seconds(3);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(ReceiverRates, AutoBaud, ::testing::Values(9600u, 115200u));

}  // namespace
}  // namespace quelmar::testing
