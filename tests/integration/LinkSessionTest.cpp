/*
 * Exercises the program's serial link from the outside: a test presses the link button, plays the
 * receiver on the master side of a pseudo-terminal and reads the result from a fake window. The
 * button's text names what the next press does, so "Off" means the link is on. Sentences arrive on
 * a receive thread, so a test either polls with Eventually or, in Queued mode, runs the waiting
 * calls itself with the Drain functions. With the link on, a sentence is taken when the next "$"
 * arrives, which is why most writes end in a lone "$".
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include <sys/resource.h>

#include "ChildProcess.h"
#include "Eventually.h"
#include "Nmea.h"
#include "ProgramFixture.h"
#include "link/PortHolders.h"
#include "link/SerialPort.h"

namespace quelmar {
namespace {

using namespace std::chrono_literals;
using testing::Eventually;
using testing::Sentence;
using ui::Control;

// The iterator itself holds a descriptor while it walks, so a count of /proc/self/fd includes one
// for the count. Two such counts compare fairly, as both carry it.
std::size_t Entries(const char* directory) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(directory),
                                                std::filesystem::directory_iterator{}));
}

// User plus system time of the whole process, so a receive thread that spins shows up even while
// the test thread sleeps. The microsecond parts may add up to more than a second; the duration sum
// carries that.
std::chrono::microseconds ProcessCpuTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// This fixture has the same name as link::LinkSession, so a test that wants the real class must
// write its namespace.
class LinkSession : public ::testing::Test, protected testing::ProgramFixture {
 protected:
  // One press of a toggle: it switches the link on, switches it off or cancels a running search,
  // depending on the state. A test has to keep count of its presses.
  void ClickOnOff() {
    Handle([&] { program->LinkButtonClick(); });
  }
  // Empty when no box has been shown, which lets a test compare against "" for success. The list
  // is copied first, so back() refers to one that stays put.
  std::string LastMessage() const {
    const auto messages = ui.Messages();
    return messages.empty() ? std::string() : messages.back().text;
  }
};

TEST_F(LinkSession, OnOpensAtTheChosenRateAndSentencesArriveDecoded) {
  ui.SetText(Control::BaudBox, "14400");
  ClickOnOff();
  ASSERT_EQ(LastMessage(), "");
  EXPECT_EQ(ui.Text(Control::LinkButton), "Off");
  // Both ends of a pseudo-terminal share one set of line settings, so the rate the program set on
  // its end can be read from the master.
  EXPECT_EQ(link::LineBaudRate(pty->master()), 14400u) << "the line as the receiver's side sees it";
  EXPECT_TRUE(ui.TimerEnabled(Control::QueryTimer));
  EXPECT_TRUE(ui.TimerEnabled(Control::FixTimeTimer));
  EXPECT_FALSE(ui.Enabled(Control::PortBox));
  EXPECT_TRUE(ui.Enabled(Control::ConfirmOutputButton));
  EXPECT_FALSE(ui.Enabled(Control::StopLogButton));

  // 2447.0894 is 24 degrees and 47.0894 minutes; 0.0894 of a minute is 5.364 seconds, shown as
  // 05.36. The 2 after the E is the fix quality, which the window words as SBAS.
  pty->Write(Sentence("GPGGA,202640.000,2447.0894,N,12118.7777,E,2,10,0.98,1127.7,M,-19.6,M,,") +
             "$");
  EXPECT_TRUE(Eventually([&] { return ui.Text(Control::LatitudeBox) == "N 24°47'05.36\""; }));
  EXPECT_EQ(ui.Text(Control::SbasBox), "SBAS");
}

TEST_F(LinkSession, TypedRatesOutsideTheListAreUsedUnchanged) {
  // 250000 has no termios speed constant of its own, so it passes only if the port can set
  // arbitrary rates.
  for (const char* rate : {"57600", "250000", "4800"}) {
    ui.SetText(Control::BaudBox, rate);
    ClickOnOff();
    EXPECT_EQ(link::LineBaudRate(pty->master()), static_cast<std::uint32_t>(std::stoi(rate)));
    // Back to off, so that the next rate is applied by a fresh open and not to a port already in
    // use.
    ClickOnOff();
  }
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(LinkSession, QueriesGoOutOnTheirTicksAsThirteenByteSentences) {
  ClickOnOff();
  // One entry a tick: the first is idle, four send a query and the sixth sends nothing. The two
  // digits are the XOR of the characters between "$" and "*": PMTK gives 02, and 4, 1, 4 turn it
  // into 36, 07 and 33.
  const char* expected[] = {
      "", "$PMTK414*33\r\n", "$PMTK605*31\r\n", "$PMTK400*36\r\n", "$PMTK401*37\r\n", ""};
  for (const char* sentence : expected) {
    program->QueryTimerTick();
    // An empty entry passes only if the line stays silent for the whole 30 ms.
    EXPECT_EQ(pty->ReadFor(30ms), sentence);
  }
  EXPECT_FALSE(ui.TimerEnabled(Control::QueryTimer)) << "the sixth tick ends the sequence";
  EXPECT_EQ(program->QueryStep(), 1);
}

TEST_F(LinkSession, OffStopsEverythingAndOnAgainWorks) {
  ClickOnOff();
  // The first tick is idle and the second sends a query, so Off comes in the middle of the
  // sequence and has to stop it there.
  program->QueryTimerTick();
  program->QueryTimerTick();
  ClickOnOff();
  EXPECT_EQ(ui.Text(Control::LinkButton), "On");
  EXPECT_FALSE(ui.TimerEnabled(Control::QueryTimer));
  EXPECT_FALSE(ui.TimerEnabled(Control::FixTimeTimer));
  EXPECT_TRUE(ui.Enabled(Control::BaudBox));
  for (Control c : {Control::HotRestartButton, Control::StartLogButton, Control::StopLogButton,
                    Control::UpdateEpoButton, Control::SetFixRateButton}) {
    EXPECT_FALSE(ui.Enabled(c)) << ObjectName(c);
  }
  // Takes the query sent by the second tick off the line before the test writes its own sentence.
  pty->ReadFor(30ms);
  pty->Write(Sentence("GPGGA,1,2447.0894,N,12118.7777,E,2,10,0.98,1127.7,M,-19.6,M,,") + "$");
  // Nothing signals that a sentence was ignored, so this waits a fixed time in which a running
  // receive thread would have shown it.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(ui.Text(Control::LatitudeBox), "") << "nothing is read while the link is off";

  ClickOnOff();
  EXPECT_EQ(LastMessage(), "");
  EXPECT_EQ(program->QueryStep(), 0) << "the sequence starts from its idle tick";
  pty->Write(Sentence("GPGGA,1,2447.0894,N,12118.7777,E,2,10,0.98,1127.7,M,-19.6,M,,") + "$");
  EXPECT_TRUE(Eventually([&] { return !ui.Text(Control::LatitudeBox).empty(); }));
}

TEST_F(LinkSession, FailuresLeaveTheLinkOffWithTheirMessage) {
  struct Case {
    const char* legend;
    const char* port;
    const char* rate;
    const char* message;
  };
  // The messages tell three refusals apart: text that fails the name check, a name that leads to
  // no port, and an unusable rate. The check minds case, so COM1 fails it while Com01 gets past it
  // and fails at the open. The rate rows use the good name Com1, so nothing but the rate can be at
  // fault.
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
    // Each case counts its own boxes, so those of the case before must go first.
    ui.ClearMessages();
    ui.SetText(Control::PortBox, c.port);
    ui.SetText(Control::BaudBox, c.rate);
    // A value other than 0, so that the "0" expected below proves the failed attempt reset the
    // box.
    ui.SetText(Control::FixTimeBox, "12");
    ClickOnOff();
    const auto messages = ui.Messages();
    // Ends the test on a mismatch, because messages[0] below needs an entry to read.
    ASSERT_EQ(messages.size(), 1u) << c.legend;
    EXPECT_EQ(messages[0].text, c.message) << c.legend;
    EXPECT_EQ(messages[0].title, "Quelmar v2.0.17");
    EXPECT_EQ(messages[0].icon, ui::Icon::Error);
    EXPECT_EQ(ui.Text(Control::LinkButton), "On") << c.legend;
    EXPECT_EQ(ui.Text(Control::FixTimeBox), "0") << c.legend;
    EXPECT_TRUE(ui.Enabled(Control::PortBox)) << c.legend;
    EXPECT_FALSE(ui.Enabled(Control::HotRestartButton)) << c.legend;
    EXPECT_FALSE(ui.TimerEnabled(Control::FixTimeTimer)) << c.legend;
  }
  // The failed attempts left the port closed: it opens at once.
  const auto reopened = link::SerialPort::Open(pty->slavePath());
  EXPECT_TRUE(reopened) << (reopened ? "" : reopened.error().message);
}

TEST_F(LinkSession, HeldPortFailsWithTheReasonAsDetail) {
  // The holder lives in the test's own process, so a lock owned per process, such as an fcntl
  // record lock, would not refuse the second open. It is kept until the test ends.
  const auto holder = link::SerialPort::Open(pty->slavePath());
  ASSERT_TRUE(holder) << (holder ? "" : holder.error().message);
  ClickOnOff();
  const auto messages = ui.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Open ComPort failed.");
  EXPECT_NE(messages[0].detail.find(pty->slavePath()), std::string::npos) << messages[0].detail;
  EXPECT_EQ(ui.Text(Control::LinkButton), "On");
}

// A program that opened the port without a lock (a ModemManager probe, a terminal) would read
// the receiver's bytes too: On names it instead.
TEST_F(LinkSession, PortOpenInAnotherProgramFailsNamingIt) {
  // With exec the shell becomes sleep and keeps its pid, so the name and pid in the message belong
  // to one process. The redirection opens the port as its standard input, without a lock.
  testing::ChildProcess reader(
      {"/bin/sh", "-c", "echo ready; exec sleep 30 < " + pty->slavePath()});
  ASSERT_EQ(reader.ReadLine(), "ready");
  // "ready" is printed before the redirection opens the port, so the line alone does not prove
  // that the port is held yet.
  ASSERT_TRUE(Eventually([&] {
    const auto holders = link::OtherHolders(pty->slavePath());
    return holders.size() == 1 && holders[0].name == "sleep";
  }));
  ClickOnOff();
  const auto messages = ui.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Open ComPort failed.");
  EXPECT_EQ(messages[0].detail,
            pty->slavePath() + " is open in sleep (pid " + std::to_string(reader.pid()) + ")");
  EXPECT_EQ(ui.Text(Control::LinkButton), "On");
  reader.Stop();
  ClickOnOff();
  EXPECT_EQ(ui.Text(Control::LinkButton), "Off") << "free again";
  ClickOnOff();
}

// The receive path shows its boxes without waiting; a box that did hold the receive thread in
// its synchronised call must still let Off through, and the stopped thread deliver nothing more.
TEST_F(LinkSession, OffWhileABoxHoldsTheReceiveThreadDoesNotDeadlock) {
  // In this mode a synchronised call waits until the test drains the queue, which keeps the
  // receive thread blocked inside its callback as an open box would.
  ui.SetSyncMode(testing::FakeUi::SyncMode::Queued);
  struct BoxOnEverySentence final : link::LinkListener {
    explicit BoxOnEverySentence(ui::Ui& shown) : window(shown) {}
    void SentenceReceived(std::string_view) override {
      window.ShowMessage({"Set Successful!", "Send ok", ui::Icon::None, ui::Buttons::Ok, "", true});
    }
    void LinkLost(const Failure&) override {}
    void PortClosing() override {}
    ui::Ui& window;
  } listener(ui);
  // A session of the test's own beside the program's, whose link stays off here. The listener is
  // declared first and so outlives it.
  link::LinkSession held(session::OnUserInterface(ui), listener,
                         link::PortCatalogue(platform.ports));
  // Presses Off from inside the box: ClosePort runs on the test thread while the receive thread
  // still waits for that very call to return. A plain join there would never end.
  ui.OnMessage([&](const ui::Message&) { held.ClosePort(); });
  ASSERT_TRUE(held.OpenPort(ui.Text(Control::PortBox), 9600));
  // Two complete sentences: the first brings up the box, and the second is what a thread that had
  // not stopped would deliver next.
  pty->Write(Sentence("PMTK001,604,3") + Sentence("GPZDA,1") + "$");
  ASSERT_TRUE(ui.WaitForQueued(1, 2s));
  EXPECT_EQ(ui.DrainSynchronized(), 1);
  EXPECT_FALSE(ui.WaitForQueued(1, 100ms)) << "the stopped thread delivers nothing more";
  // The handler refers to held, which is destroyed before the window is, so it is taken out here.
  ui.OnMessage({});
  EXPECT_TRUE(held.OpenPort(ui.Text(Control::PortBox), 9600)) << "and the port opens again";
  held.ClosePort();
}

TEST_F(LinkSession, ManyOnOffCyclesUnderAFullStreamLeaveNothingBehind) {
  std::atomic<bool> streaming = true;
  // No closing "$" is needed, as the next burst begins with one and completes the last sentence of
  // this one.
  const std::string burst =
      Sentence("GPGGA,202640.000,2447.0894,N,12118.7777,E,2,10,0.98,1127.7,M,-19.6,M,,") +
      Sentence("GPGSV,1,1,02,05,10,300,28,09,60,200,35");
  // One full cycle before counting, so that whatever is set up once at first use is part of the
  // baseline and not taken for a leak.
  ClickOnOff();
  ClickOnOff();
  const std::size_t fds = Entries("/proc/self/fd");
  const std::size_t threads = Entries("/proc/self/task");
  // The master side does not block (Pty): once nobody reads, the writes fail and the loop ends.
  const int master = pty->master();
  std::thread receiver([&] {
    while (streaming) {
      // The pause keeps the loop from spinning when the buffer is full. A write may also be cut
      // short, so the stream can contain broken sentences.
      if (::write(master, burst.data(), burst.size()) < 0) std::this_thread::sleep_for(1ms);
    }
  });
  // An even number of presses, so the link is off at the end, as it was when the baseline was
  // taken.
  for (int cycle = 0; cycle < 200; ++cycle) {
    ClickOnOff();
    ClickOnOff();
  }
  streaming = false;
  receiver.join();
  EXPECT_TRUE(ui.Messages().empty()) << LastMessage();
  // A thread's entry can outlast its join for a moment, hence the polling; fewer than at the start
  // is fine too.
  EXPECT_TRUE(Eventually([&] { return Entries("/proc/self/task") <= threads; }))
      << Entries("/proc/self/task");
  EXPECT_TRUE(Eventually([&] { return Entries("/proc/self/fd") <= fds; }))
      << Entries("/proc/self/fd");
}

TEST_F(LinkSession, VanishedReceiverSwitchesTheLinkOffAndSaysWhy) {
  ClickOnOff();
  pty->Write(Sentence("GPZDA,1") + "$");
  // Resolved while the master is open, because the device node goes away with it and canonical()
  // throws for a path that does not exist.
  const std::string device = std::filesystem::canonical(pty->slavePath()).string();
  pty->CloseMaster();  // as an unplugged USB receiver: the tty hangs up
  ASSERT_TRUE(Eventually([&] { return ui.Text(Control::LinkButton) == "On"; }));
  EXPECT_FALSE(ui.TimerEnabled(Control::FixTimeTimer));
  EXPECT_TRUE(ui.Enabled(Control::PortBox));
  EXPECT_FALSE(ui.Enabled(Control::SetFixRateButton));
  const auto boxes = ui.QueuedMessages();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "The receiver was disconnected.");
  EXPECT_EQ(boxes[0].title, "Quelmar v2.0.17");
  // Which the tty reports first, the hang-up or the end of its data, is the kernel's choice.
  EXPECT_TRUE(boxes[0].detail == device + ": the device hung up" ||
              boxes[0].detail == device + ": the device sends no more")
      << boxes[0].detail;

  // A hung-up tty counts as readable all the time, so a loop that kept polling it would use close
  // to the full 500 ms of processor time; 25 ms leaves room for normal work.
  const auto before = ProcessCpuTime();
  std::this_thread::sleep_for(500ms);
  EXPECT_LT(ProcessCpuTime() - before, 25ms) << "nothing spins";
  ReplacePty();
  ClickOnOff();
  EXPECT_EQ(ui.Text(Control::LinkButton), "Off") << "once the device is back";
  // The one box is still the disconnection's: switching on again added none.
  EXPECT_EQ(ui.Messages().size(), 1u) << LastMessage();
}

TEST_F(LinkSession, PortBoxEntriesNameTheirDevicesWhenTheListOpens) {
  // The tooltips are checked after the list has been opened, with the first entry resolved to the
  // real device path.
  program->PortBoxDropDown();
  EXPECT_EQ(ui.ItemToolTip(Control::PortBox, 0),
            std::filesystem::canonical(pty->slavePath()).string());
  EXPECT_EQ(ui.ItemToolTip(Control::PortBox, 1), "no device");
  EXPECT_EQ(ui.ItemToolTip(Control::PortBox, 98), "no device");
}

TEST_F(LinkSession, BytesWithoutASentenceAreToldOnceEverySwitchOnSilenceIsNot) {
  // The checksum of GPZDA,1 is 55, so *00 in the last row is wrong: bytes arrive, even a whole
  // line, but no valid sentence.
  const struct {
    const char* legend;
    std::string line;
    bool told;
  } cases[] = {
      {"silence", "", false},
      {"bytes read at a wrong rate", std::string(300, '\x8f'), true},
      {"a sentence", Sentence("GPZDA,1") + "$", false},
      {"a sentence with a wrong checksum only", "$GPZDA,1*00\r\n$", true},
  };
  for (const auto& c : cases) {
    ui.ClearMessages();
    ClickOnOff();
    pty->Write(c.line);
    // Lets the receive thread take the bytes before the ticks ask whether any came.
    std::this_thread::sleep_for(100ms);
    // Six ticks stand for six seconds. Exactly one box after them shows that it is not repeated
    // each second, and the two rows that are told show that a new switch-on tells again.
    for (int second = 0; second < 6; ++second) program->FixTimeTimerTick();
    EXPECT_EQ(ui.Messages().size(), c.told ? 1u : 0u) << c.legend;
    EXPECT_EQ(ui.Text(Control::LinkButton), "Off") << c.legend;
    ClickOnOff();
  }
}

TEST_F(LinkSession, AutoWithNoReceiverTellsWhatWasTriedAndLeavesTheLinkOff) {
  ui.SetSyncMode(testing::FakeUi::SyncMode::Queued);
  ui.SetText(Control::BaudBox, "Auto");
  ClickOnOff();
  // Noise on the line all along, as a receiver at a rate none of the tried ones reads.
  std::atomic<bool> noisy = true;
  std::thread noise([&] {
    while (noisy) {
      // The "$GP" makes sure that a "$" alone is not taken for a receiver.
      pty->Write(std::string(20, '\x8f') + "$GP");
      std::this_thread::sleep_for(50ms);
    }
  });
  // Seven rates at 1500 ms each take 10.5 s, so 15 s leaves some slack.
  const bool told = ui.DrainUntil([&] { return !ui.Messages().empty(); }, 15s);
  // The thread is joined before the assertion: leaving the test with it still joinable would end
  // the whole process through std::terminate.
  noisy = false;
  noise.join();
  ASSERT_TRUE(told);
  const ui::Message box = ui.Messages().back();
  EXPECT_EQ(box.text, "No receiver answered at any baud rate.");
  EXPECT_EQ(box.icon, ui::Icon::Error);
  EXPECT_NE(box.detail.find("1500 ms at each rate on " + pty->slavePath()), std::string::npos)
      << box.detail;
  for (const char* rate : {"115200", "9600", "38400", "57600", "19200", "4800", "14400"}) {
    // The separator in front ties the rate to the start of an entry, so it cannot match the tail
    // of a longer number. The order of the rates is not checked.
    const std::regex heard(std::string("(\\. |; )") + rate + ": [0-9]+ bytes, not NMEA");
    EXPECT_TRUE(std::regex_search(box.detail, heard)) << rate << " in " << box.detail;
  }
  EXPECT_EQ(ui.Text(Control::LinkButton), "On");
  EXPECT_EQ(ui.Text(Control::BaudBox), "Auto");
  for (Control c : {Control::LinkButton, Control::BaudBox, Control::PortBox})
    EXPECT_TRUE(ui.Enabled(c)) << ui::ObjectName(c);
  EXPECT_FALSE(ui.TimerEnabled(Control::QueryTimer));
  EXPECT_FALSE(ui.TimerEnabled(Control::FixTimeTimer));
  EXPECT_TRUE(link::SerialPort::Open(pty->slavePath())) << "the port is free again";
}

// A receiver at its quietest: one RMC a second and nothing after it, so no next "$" comes soon.
// Each counts once its line has ended; while the search runs, the estimate's place says which
// rate it tries, its tooltip in words, and the "%" is hidden.
TEST_F(LinkSession, AutoFindsAReceiverThatSendsOneSentenceASecond) {
  ui.SetSyncMode(testing::FakeUi::SyncMode::Queued);
  ui.SetText(Control::BaudBox, "Auto");
  ClickOnOff();
  // Waits for the first rate to be under way, so that the receiver's first sentence falls into its
  // listening time.
  ASSERT_TRUE(ui.DrainUntil([&] { return ui.Text(Control::LoadPercent) == "115200..."; }, 2s));
  EXPECT_EQ(ui.ToolTip(Control::LoadPercent), "Searching 115200...");
  EXPECT_FALSE(ui.Visible(Control::LoadPercentUnit));
  std::thread receiver([&] {
    for (int second = 0; second < 2; ++second) {
      std::this_thread::sleep_for(300ms);
      // Sent without a "$" after it, so the search has to accept the sentence at its line end.
      pty->Write(Sentence("GPRMC,203452.000,A,4215.07755,N,08811.88588,W,0.1,0.0,160326,,,D"));
      std::this_thread::sleep_for(700ms);
    }
  });
  const bool on = ui.DrainUntil([&] { return ui.Text(Control::LinkButton) == "Off"; }, 5s);
  receiver.join();
  ASSERT_TRUE(on) << (ui.Messages().empty() ? "" : ui.Messages().back().detail);
  // The rate that was found replaces "Auto" in the box.
  EXPECT_EQ(ui.Text(Control::BaudBox), "115200");
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(ui.Text(Control::LoadPercent), "--");
  EXPECT_TRUE(ui.Visible(Control::LoadPercentUnit));
  ClickOnOff();
}

// A press of the link button during the search ends it: the link stays off, and no box says so.
TEST_F(LinkSession, ThePressThatCancelsASearchLeavesTheLinkOffWithoutABox) {
  ui.SetSyncMode(testing::FakeUi::SyncMode::Queued);
  ui.SetText(Control::BaudBox, "Auto");
  ClickOnOff();
  ASSERT_TRUE(ui.Enabled(Control::LinkButton));
  ClickOnOff();
  EXPECT_EQ(ui.Text(Control::LinkButton), "On");
  EXPECT_EQ(ui.Text(Control::LoadPercent), "--");
  for (Control c : {Control::BaudBox, Control::PortBox}) EXPECT_TRUE(ui.Enabled(c));
  // Polled, since the search may let go of the port a little after the press returns.
  EXPECT_TRUE(Eventually([&] {
    return static_cast<bool>(link::SerialPort::Open(pty->slavePath()));
  })) << "the port is free again";
  // The condition never holds, so this runs whatever is queued for the full 300 ms and gives a
  // late box the chance to appear.
  ui.DrainUntil([] { return false; }, 300ms);
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(ui.Text(Control::LinkButton), "On");
}

// Unplugged while the search listens: the link stays off, and one box says the receiver went.
TEST_F(LinkSession, UnpluggedDuringASearchLeavesTheLinkOffWithOneBox) {
  ui.SetSyncMode(testing::FakeUi::SyncMode::Queued);
  ui.SetText(Control::BaudBox, "Auto");
  ClickOnOff();
  ASSERT_TRUE(ui.DrainUntil([&] { return ui.Text(Control::LoadPercent) == "115200..."; }, 2s));
  const std::string device = std::filesystem::canonical(pty->slavePath()).string();
  pty->CloseMaster();
  // The port box is enabled again once the search is over, which makes it the sign to wait for.
  ASSERT_TRUE(ui.DrainUntil([&] { return ui.Enabled(Control::PortBox); }, 5s));
  ui.DrainUntil([] { return false; }, 300ms);
  EXPECT_EQ(ui.Text(Control::LinkButton), "On");
  const auto boxes = ui.Messages();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "The receiver was disconnected.");
  // Just the start is compared, as the reason after the device name can differ.
  EXPECT_TRUE(boxes[0].detail.starts_with(device + ": ")) << boxes[0].detail;
}

TEST_F(LinkSession, AutoFailsAtOnceWhenThePortDoesNotOpenAndStopsWhenTheWindowCloses) {
  ui.SetText(Control::BaudBox, "Auto");
  ui.SetText(Control::PortBox, "Com7");
  ClickOnOff();
  EXPECT_EQ(LastMessage(), "Open ComPort failed.");
  EXPECT_TRUE(ui.Enabled(Control::LinkButton));

  ui.SetSyncMode(testing::FakeUi::SyncMode::Queued);
  ui.SetText(Control::PortBox, "Com1");
  ClickOnOff();
  // The failed attempt above has already left a box, so the count is compared with this one and
  // not with zero.
  const std::size_t boxes = ui.Messages().size();
  program->WindowClosing();
  // The rate it was trying may still reach the window; no box may.
  ui.WaitForQueued(1, 500ms);
  ui.DrainSynchronized();
  EXPECT_EQ(ui.Messages().size(), boxes) << "the search has ended without a word";
  EXPECT_TRUE(ui.QueuedMessages().empty());
  EXPECT_TRUE(Eventually([&] { return bool(link::SerialPort::Open(pty->slavePath())); }));
}

TEST_F(LinkSession, ClosingTheWindowWithTheLinkOnSwitchesItOff) {
  ClickOnOff();
  program->WindowClosing();
  EXPECT_EQ(ui.Text(Control::LinkButton), "On");
  // Opened without polling: the port must already be closed when WindowClosing returns.
  const auto reopened = link::SerialPort::Open(pty->slavePath());
  EXPECT_TRUE(reopened) << (reopened ? "" : reopened.error().message);
}

}  // namespace
}  // namespace quelmar
