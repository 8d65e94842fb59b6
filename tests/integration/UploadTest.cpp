#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "AssistanceServer.h"
#include "EpoMaker.h"
#include "Eventually.h"
#include "ProgramFixture.h"
#include "ReceiverHarness.h"
#include "link/SerialPort.h"

namespace quelmar {
namespace {

using namespace std::chrono_literals;
using ui::Control;
namespace fs = std::filesystem;

std::size_t Entries(const char* directory) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(directory), fs::directory_iterator{}));
}

// The Update button end to end: the file from the local assistance server, uploaded to the
// virtual receiver over a pseudo-terminal by the real upload thread. The test's thread is the
// user-interface thread: it runs the synchronised calls as the window's event loop would.
class Upload : public ::testing::Test, protected testing::ProgramFixture {
 protected:
  Upload() {
    ui.SetSyncMode(testing::FakeUi::SyncMode::Queued);
    platform.update.handOverWait = 200ms;
    platform.update.silenceLimit = 1500ms;
    RestartProgram();
    fs::create_directories(served_.path());
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_EQ(receiver::WriteEpoFile(served_.path() / "MTK7d.EPO", 7, now), "");
    server_ = std::make_unique<testing::AssistanceServer>(served_.path());
    server_->WriteSettings(dir.path() / "agps.conf");
  }
  ~Upload() override { program.reset(); }

  void StartReceiver(receiver::ReceiverOptions options, const char* baud = "115200") {
    receiver_ = std::make_unique<testing::RunningReceiver>(options);
    PinCom1(receiver_->Device());
    ui.SetText(Control::BaudBox, baud);
  }
  template <typename Condition>
  bool RunUntil(Condition done, std::chrono::milliseconds timeout = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // One synchronised call at a time: nothing runs past the moment the condition is met.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      if (ui.DrainSynchronized(1) == 0) std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  // Waits until a sentence has been decoded after the present moment.
  bool DecodesAgain() {
    ui.SetText(Control::TimeBox, "");
    return RunUntil([&] { return !ui.Text(Control::TimeBox).empty(); }, 5s);
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.Messages()) texts.push_back(m.text);
    return texts;
  }
  // On empties the port's queues. On a pseudo-terminal that reaches the bytes the receiver has
  // not read yet, which a serial line would have carried before the port closed: On waits until
  // the receiver has taken the return to NMEA that the stopped upload sent.
  bool SentBackToNmea() const { return receiver_->WaitUntilSpeaksNmea(5s); }
  // The virtual receiver, in this process, reads /proc for a moment after each open or close of
  // its line: what the program leaks stays, what the receiver reads goes.
  static bool DescriptorsBackTo(std::size_t fds) {
    return testing::Eventually([&] { return Entries("/proc/self/fd") <= fds; });
  }
  bool Ended() const { return ui.Text(Control::EpoStatusLabel).starts_with("Update "); }
  std::string LastMessage() const {
    const auto messages = ui.Messages();
    return messages.empty() ? std::string() : messages.back().text + ": " + messages.back().detail;
  }

  testing::TempDir served_;
  std::unique_ptr<testing::AssistanceServer> server_;
  std::unique_ptr<testing::RunningReceiver> receiver_;
};

// The estimate's context menu offers the lowest rate the chosen output fits under; choosing it
// tells the receiver, which then talks only at that rate (its bytes are garbled at any other),
// and the link follows it.
TEST_F(Upload, EstimateMenuSwitchesTheReceiverAndTheLinkToTheRateThatFits) {
  receiver::ReceiverOptions options = testing::QuickOptions();
  options.baud = 9600;
  StartReceiver(options, "9600");
  ui.SetSelectedIndex(Control::FixRateBox, 4);  // 5 Hz, every output on: 431 % of 9600
  for (Control box :
       {Control::GllRateBox, Control::RmcRateBox, Control::VtgRateBox, Control::GsaRateBox,
        Control::GsvRateBox, Control::GgaRateBox, Control::ZdaRateBox, Control::MchnRateBox})
    ui.SetSelectedIndex(box, 1);
  Report(Control::LoadTimer, session::Event::Tick);
  EXPECT_EQ(ui.ContextAction(Control::LoadPercent).text, "Set the receiver to 57600 baud");
  EXPECT_FALSE(ui.ContextAction(Control::LoadPercent).enabled) << "while the link is off";

  Click(Control::LinkButton);
  ASSERT_TRUE(DecodesAgain());
  EXPECT_TRUE(ui.ContextAction(Control::LoadPercent).enabled);
  Report(Control::LoadPercent, session::Event::ContextAction);
  EXPECT_EQ(ui.Text(Control::BaudBox), "57600");
  EXPECT_TRUE(DecodesAgain()) << "the receiver and the link at the new rate";
  EXPECT_TRUE(ui.Messages().empty());
  Report(Control::LoadTimer, session::Event::Tick);
  EXPECT_EQ(ui.Text(Control::LoadPercent), "71.5") << "the estimate at the new rate";
  EXPECT_EQ(ui.ContextAction(Control::LoadPercent).text, "") << "no lower rate fits";

  Click(Control::LinkButton);
  Click(Control::LinkButton);
  EXPECT_TRUE(DecodesAgain()) << "on again at the rate the box shows";
}

TEST_F(Upload, SevenDayFileReachesTheReceiver) {
  StartReceiver(testing::QuickOptions());
  Click(Control::LinkButton);
  ASSERT_TRUE(DecodesAgain());
  Click(Control::UpdateEpoButton);
  ASSERT_TRUE(RunUntil([&] { return Ended(); })) << ui.Text(Control::EpoStatusLabel);

  EXPECT_EQ(ui.Text(Control::EpoStatusLabel), "Update Success");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Update completed."});
  EXPECT_EQ(ui.Messages()[0].title, "AGPS Message");
  EXPECT_TRUE(ui.Enabled(Control::UpdateEpoButton));
  EXPECT_FALSE(fs::exists(dir / "MTK7d.EPO")) << "deleted after the upload";

  std::vector<std::string> progress;
  for (const auto& text : ui.TextHistory(Control::EpoStatusLabel)) {
    if (text.starts_with("Updating now... "))
      progress.push_back(text.substr(16, text.find(' ', 16) - 16));
  }
  ASSERT_EQ(progress.size(), 299u);
  EXPECT_EQ(progress[0], "0");
  EXPECT_EQ(progress[1], "0");
  EXPECT_EQ(progress[2], "1");
  EXPECT_EQ(progress[149], "50");
  EXPECT_EQ(progress[298], "100");
  EXPECT_EQ(ui.TextHistory(Control::EpoStatusLabel)[1],
            "Updating now... 0 %\nDO NOT remove the mini USB cable (connection) \nwhen updating "
            "EPO data");

  // Back in NMEA at the chosen rate, with the new data reported: 28 sets from the file's first.
  ASSERT_TRUE(DecodesAgain());
  std::ifstream file(served_.path() / "MTK7d.EPO", std::ios::binary);
  unsigned char header[4];
  file.read(reinterpret_cast<char*>(header), 4);
  const long hour = header[0] | header[1] << 8 | header[2] << 16;
  const long firstWeek = hour * 3600 / 604800, firstTow = hour * 3600 % 604800;
  const long lastHour = hour + 27 * 6;
  ui.SetText(Control::SentenceEcho, "");
  Click(Control::QueryEpoButton);
  ASSERT_TRUE(RunUntil(
      [&] { return ui.Text(Control::SentenceEcho).find("$PMTK707") != std::string::npos; }, 5s));
  const std::string memo = ui.Text(Control::SentenceEcho);
  const std::string expected = "$PMTK707,28," + std::to_string(firstWeek) + "," +
                               std::to_string(firstTow) + "," +
                               std::to_string(lastHour * 3600 / 604800) + "," +
                               std::to_string(lastHour * 3600 % 604800) + ",";
  EXPECT_NE(memo.find(expected), std::string::npos) << memo;
  EXPECT_TRUE(ui.Text(Control::EpoStatusLabel).starts_with("Remained "))
      << ui.Text(Control::EpoStatusLabel);
}

TEST_F(Upload, ReturnsToNmeaAtTheChosenRate) {
  for (const char* rate : {"9600", "19200"}) {
    ui.ClearMessages();
    auto options = testing::QuickOptions();
    options.baud = static_cast<unsigned>(std::stoi(rate));
    StartReceiver(options, rate);
    Click(Control::LinkButton);
    ASSERT_TRUE(DecodesAgain()) << rate;
    Click(Control::UpdateEpoButton);
    ASSERT_TRUE(RunUntil([&] { return Ended(); })) << rate;
    EXPECT_EQ(ui.Text(Control::EpoStatusLabel), "Update Success") << rate;
    EXPECT_TRUE(DecodesAgain()) << rate << ": the receiver and the port agree again";
    Click(Control::LinkButton);
  }
}

TEST_F(Upload, ReceiverFaultsEndWithTheFailureEnding) {
  struct Case {
    const char* legend;
    std::function<void(receiver::Faults&)> fault;
    bool pace;
    const char* box;
    bool speaksAgain;  // whether the receiver sends NMEA again afterwards
  };
  const Case cases[] = {
      {"negative acknowledgement", [](receiver::Faults& f) { f.nackAt = 5; }, false,
       "Action Fail,Plaese try again!", true},
      {"wrong sequence", [](receiver::Faults& f) { f.wrongSeqAt = 5; }, false,
       "Action Fail,Plaese try again!", true},
      {"packets of another length", [](receiver::Faults& f) { f.interleave = 11; }, true,
       "ACK Failed,Please Try Again!.", true},
      {"silence after packet 3", [](receiver::Faults& f) { f.silentAfter = 3; }, false,
       "ACK Failed,Please Try Again!.", false},
      {"switch refused", [](receiver::Faults& f) { f.refuseBinary = true; }, false,
       "ACK Failed,Please Try Again!.", true},
      {"switch never answered", [](receiver::Faults& f) { f.ignoreBinary = true; }, false,
       "ACK Failed,Please Try Again!.", true},
  };
  for (const auto& c : cases) {
    ui.ClearMessages();
    auto options = testing::QuickOptions();
    options.pace = c.pace;
    c.fault(options.faults);
    StartReceiver(options);
    Click(Control::LinkButton);
    ASSERT_TRUE(DecodesAgain()) << c.legend;
    Click(Control::UpdateEpoButton);
    ASSERT_TRUE(RunUntil([&] { return Ended(); })) << c.legend;
    EXPECT_EQ(ui.Text(Control::EpoStatusLabel), "Update Failed!") << c.legend;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box}) << c.legend;
    EXPECT_TRUE(ui.Enabled(Control::UpdateEpoButton)) << c.legend;
    EXPECT_FALSE(fs::exists(dir / "MTK7d.EPO")) << c.legend;
    if (c.speaksAgain) {
      EXPECT_TRUE(DecodesAgain()) << c.legend << ": the receiver and the port are back in NMEA";
    }
    Click(Control::LinkButton);
  }
}

TEST_F(Upload, OffOrClosingTheWindowMidwayReturnsTheReceiverToNmea) {
  const std::pair<const char*, std::function<void()>> stops[] = {
      {"Off", [&] { Click(Control::LinkButton); }},
      {"closing the window", [&] { Handle([&] { program->WindowClosing(); }); }},
  };
  auto options = testing::QuickOptions();
  options.pace = true;
  StartReceiver(options);
  Click(Control::LinkButton);
  Click(Control::LinkButton);
  // Counted with the link off after one On (the closed port is kept, as PortHandle is).
  const std::size_t fds = Entries("/proc/self/fd");
  const std::size_t threads = Entries("/proc/self/task");
  for (const auto& [legend, stop] : stops) {
    ui.ClearMessages();
    Click(Control::LinkButton);
    ASSERT_TRUE(DecodesAgain()) << legend;
    Click(Control::UpdateEpoButton);
    ASSERT_TRUE(RunUntil([&] {
      return ui.Text(Control::EpoStatusLabel).starts_with("Updating now... 10 %");
    })) << legend;
    stop();
    EXPECT_EQ(ui.Text(Control::LinkButton), "On") << legend;
    EXPECT_EQ(ui.Text(Control::EpoStatusLabel), "Update Failed!") << legend;
    EXPECT_FALSE(fs::exists(dir / "MTK7d.EPO")) << legend;
    EXPECT_TRUE(ui.Messages().empty()) << legend;
    EXPECT_LE(Entries("/proc/self/task"), threads) << legend;
    EXPECT_TRUE(DescriptorsBackTo(fds)) << legend << ": " << Entries("/proc/self/fd") << " open";
    ASSERT_TRUE(SentBackToNmea()) << legend;

    // The receiver speaks NMEA again, and the next update works, its boxes shown.
    Click(Control::LinkButton);
    EXPECT_TRUE(DecodesAgain()) << legend;
    Click(Control::UpdateEpoButton);
    ASSERT_TRUE(RunUntil([&] { return Ended(); }, 30s)) << legend;
    EXPECT_EQ(ui.Text(Control::EpoStatusLabel), "Update Success") << legend;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Update completed."}) << legend;
    ASSERT_TRUE(DecodesAgain()) << legend;
    ui.SetSelectedIndex(Control::FixRateBox, 0);
    ui.ScriptAnswer(ui::Answer::Yes);
    Click(Control::SetFixRateButton);
    EXPECT_EQ(BoxTexts().back(), "It will turn off 5HZ function,\nAre you still want to do?");
    EXPECT_TRUE(RunUntil(
        [&] { return ui.Text(Control::SentenceEcho).find("$PMTK001,300,3") != std::string::npos; },
        5s))
        << legend << ": the fix rate was sent and acknowledged";
    Click(Control::LinkButton);
  }
}

TEST_F(Upload, OffWhileTheEndingWaitsLeavesTheLinkOff) {
  StartReceiver(testing::QuickOptions());
  Click(Control::LinkButton);
  Click(Control::LinkButton);
  const std::size_t threads = Entries("/proc/self/task");
  Click(Control::LinkButton);
  ASSERT_TRUE(DecodesAgain());
  Click(Control::UpdateEpoButton);
  ASSERT_TRUE(RunUntil([&] {
    return ui.Text(Control::EpoStatusLabel).starts_with("Updating now... 100 %");
  })) << ui.Text(Control::EpoStatusLabel)
      << " / " << LastMessage();
  // The last packet is out: what the thread asks of the window next belongs to its ending.
  ASSERT_TRUE(ui.WaitForQueued(1, 5s));
  Click(Control::LinkButton);
  ui.DrainSynchronized();
  EXPECT_EQ(ui.Text(Control::LinkButton), "On");
  EXPECT_TRUE(RunUntil([&] { return Entries("/proc/self/task") <= threads; }, 2s))
      << Entries("/proc/self/task");
  {
    const auto reopened = link::SerialPort::Open(receiver_->Device());  // closed again at once
    EXPECT_TRUE(reopened) << "the port is free: " << (reopened ? "" : reopened.error().message);
  }
  EXPECT_FALSE(fs::exists(dir / "MTK7d.EPO"));
  ASSERT_TRUE(SentBackToNmea());
  Click(Control::LinkButton);
  EXPECT_EQ(ui.Text(Control::LinkButton), "Off") << LastMessage();
  EXPECT_TRUE(DecodesAgain());
  Click(Control::LinkButton);
}

TEST_F(Upload, UpdateReopensTheDeviceTheLinkIsOn) {
  StartReceiver(testing::QuickOptions());
  Click(Control::LinkButton);
  ASSERT_TRUE(DecodesAgain());
  // A USB adapter plugged in meanwhile would make Com1 name another device.
  testing::Pty other;
  PinCom1(other.slavePath());
  Click(Control::UpdateEpoButton);
  ASSERT_TRUE(RunUntil([&] { return Ended(); }));
  EXPECT_EQ(ui.Text(Control::EpoStatusLabel), "Update Success");
  EXPECT_EQ(other.ReadFor(0ms), "") << "nothing went to the other device";
  EXPECT_TRUE(DecodesAgain()) << "the link is back on the receiver";
}

TEST_F(Upload, DeviceGoneAtTheHandOverEndsTheUpdateAtOnce) {
  platform.update.silenceLimit = 30s;
  RestartProgram();
  Click(Control::LinkButton);
  const std::string device = fs::canonical(pty->slavePath()).string();
  // The receiver is unplugged as it is told to switch to binary.
  std::thread unplug([&] {
    pty->ReadFor(5s, 22);
    pty->CloseMaster();
  });
  Click(Control::UpdateEpoButton);
  unplug.join();
  // Half the silence limit: ending by then shows it did not wait for the limit.
  ASSERT_TRUE(RunUntil([&] { return Ended(); }, 15s)) << "no waiting for the time limit";
  EXPECT_EQ(ui.Text(Control::EpoStatusLabel), "Update Failed!");
  EXPECT_FALSE(fs::exists(dir / "MTK7d.EPO"));
  ASSERT_TRUE(RunUntil([&] { return ui.Text(Control::LinkButton) == "On"; }, 10s)) << "link off";
  RunUntil([] { return false; }, 300ms);  // a late second box would come now
  const auto boxes = ui.Messages();
  ASSERT_EQ(boxes.size(), 1u) << LastMessage() << " / " << ui.Text(Control::EpoStatusLabel);
  EXPECT_EQ(boxes[0].text, "The receiver was disconnected.");
  EXPECT_NE(boxes[0].detail.find(device), std::string::npos) << boxes[0].detail;
}

// The receiver unplugged while the packets flow: the update's failure ending, one box that says
// the receiver went, and the link off.
TEST_F(Upload, UnpluggedMidwayEndsTheUpdateWithOneBoxAndTheLinkOff) {
  auto options = testing::QuickOptions();
  options.pace = true;
  options.timeScale = 1;
  options.faults.unplugAfter = 2.5;
  StartReceiver(options);
  Click(Control::LinkButton);
  ASSERT_TRUE(DecodesAgain());
  Click(Control::UpdateEpoButton);
  ASSERT_TRUE(
      RunUntil([&] { return ui.Text(Control::EpoStatusLabel).starts_with("Updating now"); }, 5s));
  ASSERT_TRUE(RunUntil([&] { return Ended(); }, 10s)) << ui.Text(Control::EpoStatusLabel);
  EXPECT_EQ(ui.Text(Control::EpoStatusLabel), "Update Failed!");
  EXPECT_TRUE(receiver_->WaitUntilEnded(0ms)) << "it ended before the unplug";
  EXPECT_FALSE(fs::exists(dir / "MTK7d.EPO"));
  ASSERT_TRUE(RunUntil([&] { return ui.Text(Control::LinkButton) == "On"; }, 5s)) << "link off";
  RunUntil([] { return false; }, 300ms);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The receiver was disconnected."});
}

}  // namespace
}  // namespace quelmar
