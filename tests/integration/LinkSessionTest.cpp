#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <sys/resource.h>

#include "Nmea.h"
#include "ProgramFixture.h"
#include "link/SerialPort.h"

namespace quelmar {
namespace {

using namespace std::chrono_literals;
using testing::Sentence;
using ui::Control;

std::size_t Entries(const char* directory) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(directory),
                                                std::filesystem::directory_iterator{}));
}

std::chrono::microseconds ProcessCpuTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds timeout = 2s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class LinkSession : public ::testing::Test, protected testing::ProgramFixture {
 protected:
  void ClickOnOff() {
    Handle([&] { program->Button1Click(); });
  }
  std::string LastMessage() const {
    const auto messages = ui.Messages();
    return messages.empty() ? std::string() : messages.back().text;
  }
};

TEST_F(LinkSession, OnOpensAtTheChosenRateAndSentencesArriveDecoded) {
  ui.SetText(Control::ComboBox2, "14400");
  ClickOnOff();
  ASSERT_EQ(LastMessage(), "");
  EXPECT_EQ(ui.Text(Control::Button1), "Off");
  EXPECT_EQ(link::LineBaudRate(pty->master()), 14400u) << "the line as the receiver's side sees it";
  EXPECT_TRUE(ui.TimerEnabled(Control::Timer2));
  EXPECT_TRUE(ui.TimerEnabled(Control::Timer3));
  EXPECT_FALSE(ui.Enabled(Control::ComboBox1));
  EXPECT_TRUE(ui.Enabled(Control::btConfirm));
  EXPECT_FALSE(ui.Enabled(Control::StopLog));

  pty->Write(Sentence("GPGGA,202640.000,2447.0894,N,12118.7777,E,2,10,0.98,1127.7,M,-19.6,M,,") +
             "$");
  EXPECT_TRUE(Eventually([&] { return ui.Text(Control::EdLat) == "N 24°47'05.36\""; }));
  EXPECT_EQ(ui.Text(Control::EdSBAS), "SBAS");
}

TEST_F(LinkSession, TypedRatesOutsideTheListAreUsedUnchanged) {
  for (const char* rate : {"57600", "250000", "4800"}) {
    ui.SetText(Control::ComboBox2, rate);
    ClickOnOff();
    EXPECT_EQ(link::LineBaudRate(pty->master()), static_cast<std::uint32_t>(std::stoi(rate)));
    ClickOnOff();
  }
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(LinkSession, QueriesGoOutOnTheirTicksAsThirteenByteSentences) {
  ClickOnOff();
  const char* expected[] = {
      "", "$PMTK414*33\r\n", "$PMTK605*31\r\n", "$PMTK400*36\r\n", "$PMTK401*37\r\n", ""};
  for (const char* sentence : expected) {
    program->Timer2Timer();
    EXPECT_EQ(pty->ReadFor(30ms), sentence);
  }
  EXPECT_FALSE(ui.TimerEnabled(Control::Timer2)) << "the sixth tick ends the sequence";
  EXPECT_EQ(program->QueryStep(), 1);
}

TEST_F(LinkSession, OffStopsEverythingAndOnAgainWorks) {
  ClickOnOff();
  program->Timer2Timer();
  program->Timer2Timer();
  ClickOnOff();
  EXPECT_EQ(ui.Text(Control::Button1), "On");
  EXPECT_FALSE(ui.TimerEnabled(Control::Timer2));
  EXPECT_FALSE(ui.TimerEnabled(Control::Timer3));
  EXPECT_TRUE(ui.Enabled(Control::ComboBox2));
  for (Control c :
       {Control::hot, Control::StartLog, Control::StopLog, Control::Button3, Control::btFixSet}) {
    EXPECT_FALSE(ui.Enabled(c)) << ObjectName(c);
  }
  pty->ReadFor(30ms);
  pty->Write(Sentence("GPGGA,1,2447.0894,N,12118.7777,E,2,10,0.98,1127.7,M,-19.6,M,,") + "$");
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(ui.Text(Control::EdLat), "") << "nothing is read while the link is off";

  ClickOnOff();
  EXPECT_EQ(LastMessage(), "");
  EXPECT_EQ(program->QueryStep(), 0) << "the sequence starts from its idle tick";
  pty->Write(Sentence("GPGGA,1,2447.0894,N,12118.7777,E,2,10,0.98,1127.7,M,-19.6,M,,") + "$");
  EXPECT_TRUE(Eventually([&] { return !ui.Text(Control::EdLat).empty(); }));
}

TEST_F(LinkSession, FailuresLeaveTheLinkOffWithTheirMessage) {
  struct Case {
    const char* legend;
    const char* port;
    const char* rate;
    const char* message;
  };
  const Case cases[] = {
      {"other case", "COM1", "115200", "Com Port Error!"},
      {"empty port text", "", "115200", "Com Port Error!"},
      {"Com0 passes the name check", "Com0", "115200", "Open ComPort failed."},
      {"no such device", "Com7", "115200", "Open ComPort failed."},
      {"leading zero: names no device", "Com01", "115200", "Open ComPort failed."},
      {"blank before the number", "Com 1", "115200", "Open ComPort failed."},
      {"sign before the number", "Com+1", "115200", "Open ComPort failed."},
      {"text after the number", "Com1abc", "115200", "Open ComPort failed."},
      {"empty rate", "Com1", "", "Error baud rate."},
      {"rate not a number", "Com1", "abc", "Error baud rate."},
  };
  for (const auto& c : cases) {
    ui.ClearMessages();
    ui.SetText(Control::ComboBox1, c.port);
    ui.SetText(Control::ComboBox2, c.rate);
    ui.SetText(Control::Edit1, "12");
    ClickOnOff();
    const auto messages = ui.Messages();
    ASSERT_EQ(messages.size(), 1u) << c.legend;
    EXPECT_EQ(messages[0].text, c.message) << c.legend;
    EXPECT_EQ(messages[0].title, "Quelmar v2.0.17");
    EXPECT_EQ(messages[0].icon, ui::Icon::Error);
    EXPECT_EQ(ui.Text(Control::Button1), "On") << c.legend;
    EXPECT_EQ(ui.Text(Control::Edit1), "0") << c.legend;
    EXPECT_TRUE(ui.Enabled(Control::ComboBox1)) << c.legend;
    EXPECT_FALSE(ui.Enabled(Control::hot)) << c.legend;
    EXPECT_FALSE(ui.TimerEnabled(Control::Timer3)) << c.legend;
  }
  // The failed attempts left the port closed: it opens at once.
  std::string reason;
  EXPECT_TRUE(link::SerialPort::Open(pty->slavePath(), reason)) << reason;
}

TEST_F(LinkSession, HeldPortFailsWithTheReasonAsDetail) {
  std::string reason;
  auto holder = link::SerialPort::Open(pty->slavePath(), reason);
  ASSERT_TRUE(holder) << reason;
  ClickOnOff();
  const auto messages = ui.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Open ComPort failed.");
  EXPECT_NE(messages[0].detail.find(pty->slavePath()), std::string::npos) << messages[0].detail;
  EXPECT_EQ(ui.Text(Control::Button1), "On");
}

TEST_F(LinkSession, OffWhileAReplyBoxHoldsTheReceiveThreadDoesNotDeadlock) {
  ui.SetSyncMode(testing::FakeUi::SyncMode::Queued);
  program->Dispatcher().SetReplyDecoder([&](const decode::FieldTable&) {
    ui.ShowMessage({"Set Successful!", "Send ok", ui::Icon::None, ui::Buttons::Ok, "", true});
  });
  // The user switches the link off while the box is open.
  ui.OnMessage([&](const ui::Message&) { ClickOnOff(); });
  ClickOnOff();
  pty->Write(Sentence("PMTK001,604,3") + Sentence("GPZDA,1") + "$");
  ASSERT_TRUE(ui.WaitForQueued(1, 2s));
  EXPECT_EQ(ui.DrainSynchronized(), 1);
  EXPECT_EQ(ui.Text(Control::Button1), "On");
  EXPECT_FALSE(ui.WaitForQueued(1, 100ms)) << "the stopped thread delivers nothing more";
  ClickOnOff();
  EXPECT_EQ(LastMessage(), "Set Successful!") << "and On again opens the port";
}

TEST_F(LinkSession, ManyOnOffCyclesUnderAFullStreamLeaveNothingBehind) {
  std::atomic<bool> streaming = true;
  const std::string burst =
      Sentence("GPGGA,202640.000,2447.0894,N,12118.7777,E,2,10,0.98,1127.7,M,-19.6,M,,") +
      Sentence("GPGSV,1,1,02,05,10,300,28,09,60,200,35");
  ClickOnOff();
  ClickOnOff();
  const std::size_t fds = Entries("/proc/self/fd");
  const std::size_t threads = Entries("/proc/self/task");
  // The master side does not block: once nobody reads, the writes fail and the loop still ends.
  std::thread receiver([&] {
    const int master = pty->master();
    while (streaming) {
      if (::write(master, burst.data(), burst.size()) < 0) std::this_thread::sleep_for(1ms);
    }
  });
  for (int cycle = 0; cycle < 200; ++cycle) {
    ClickOnOff();
    ClickOnOff();
  }
  streaming = false;
  receiver.join();
  EXPECT_TRUE(ui.Messages().empty()) << LastMessage();
  EXPECT_TRUE(Eventually([&] { return Entries("/proc/self/task") <= threads; }))
      << Entries("/proc/self/task");
  EXPECT_TRUE(Eventually([&] { return Entries("/proc/self/fd") <= fds; }))
      << Entries("/proc/self/fd");
}

TEST_F(LinkSession, VanishedReceiverSwitchesTheLinkOffAndSaysWhy) {
  ClickOnOff();
  pty->Write(Sentence("GPZDA,1") + "$");
  const std::string device = std::filesystem::canonical(pty->slavePath()).string();
  pty->CloseMaster();  // as an unplugged USB receiver: the tty hangs up
  ASSERT_TRUE(Eventually([&] { return ui.Text(Control::Button1) == "On"; }));
  EXPECT_FALSE(ui.TimerEnabled(Control::Timer3));
  EXPECT_TRUE(ui.Enabled(Control::ComboBox1));
  EXPECT_FALSE(ui.Enabled(Control::btFixSet));
  const auto boxes = ui.QueuedMessages();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "The receiver was disconnected.");
  EXPECT_EQ(boxes[0].title, "Quelmar v2.0.17");
  EXPECT_EQ(boxes[0].detail, device + ": the device hung up");

  const auto before = ProcessCpuTime();
  std::this_thread::sleep_for(500ms);
  EXPECT_LT(ProcessCpuTime() - before, 25ms) << "nothing spins";
  ReplacePty();
  ClickOnOff();
  EXPECT_EQ(ui.Text(Control::Button1), "Off") << "once the device is back";
  EXPECT_EQ(ui.Messages().size(), 1u) << LastMessage();
}

TEST_F(LinkSession, PortBoxEntriesNameTheirDevicesWhenTheListOpens) {
  program->ComboBox1DropDown();
  EXPECT_EQ(ui.ItemToolTip(Control::ComboBox1, 0),
            std::filesystem::canonical(pty->slavePath()).string());
  EXPECT_EQ(ui.ItemToolTip(Control::ComboBox1, 1), "no device");
  EXPECT_EQ(ui.ItemToolTip(Control::ComboBox1, 98), "no device");
}

TEST_F(LinkSession, ClosingTheWindowWithTheLinkOnSwitchesItOff) {
  ClickOnOff();
  program->FormClose();
  EXPECT_EQ(ui.Text(Control::Button1), "On");
  std::string reason;
  EXPECT_TRUE(link::SerialPort::Open(pty->slavePath(), reason)) << reason;
}

}  // namespace
}  // namespace quelmar
