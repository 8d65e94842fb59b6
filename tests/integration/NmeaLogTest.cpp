/*
 * Starts and stops the sentence log through the program's handlers, feeds it over a
 * pseudo-terminal and compares the file with the bytes sent. Receive is the pace-keeper: it ends
 * each batch with a marker sentence and waits until the window shows it, so the sentences before
 * it have been handled when the file is read. The marker is logged like any other sentence, which
 * is why expected contents end in it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "ChildProcess.h"
#include "Nmea.h"
#include "ProgramFixture.h"

namespace quelmar {
namespace {

using namespace std::chrono_literals;
using testing::ReadFile;
using testing::Sentence;
using ui::Control;

class NmeaLogFile : public ::testing::Test, protected testing::ProgramFixture {
 protected:
  // Every test starts with the link on.
  NmeaLogFile() { OnOff(); }
  void OnOff() {
    Handle([&] { program->LinkButtonClick(); });
  }
  // The answer is scripted before the click, because the handler asks for the file name while it
  // runs.
  void StartLog(const std::string& chosen) {
    ui.ScriptSaveDialog(chosen);
    Handle([&] { program->StartLogClick(); });
  }
  // Sends the bytes and a marker after them, and waits until the marker has been shown: the "$"
  // after it completes it (and is itself dropped, a sentence without checksum, by the next one).
  void Receive(const std::string& bytes) {
    // Cleared first, so that the altitude left by an earlier marker is not taken for this one's.
    ui.SetText(Control::AltitudeBox, "");
    pty->Write(bytes + marker_ + "$");
    // After two seconds it returns without a failure of its own; the expectation that follows in
    // the test then shows what is missing.
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (ui.Text(Control::AltitudeBox) != "4242.0" &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
  }
  std::string Log(const std::string& name) const { return ReadFile(dir / name); }
  // A GGA without a fix, carrying nothing but an altitude that the other sentences written out
  // here do not use.
  const std::string marker_ = Sentence("GPGGA,,,,,,0,,,4242.0,M,,M,,");
};

TEST_F(NmeaLogFile, NameAlwaysGetsTxtAndTheFileIsCreatedAnew) {
  { std::ofstream(dir / "trip.txt.TXT") << "earlier recording"; }
  // The ending is added whatever was typed: "trip" becomes trip.TXT and "trip.txt" becomes
  // trip.txt.TXT. The latter exists already, and its old contents must go.
  StartLog(dir / "trip");
  StartLog(dir / "trip.txt");
  Receive("");
  EXPECT_EQ(Log("trip.TXT"), "") << "the first file was closed when the second was started";
  EXPECT_EQ(Log("trip.txt.TXT"), marker_);
}

TEST_F(NmeaLogFile, ButtonsFollowTheLogStateAtTheNextSentence) {
  // Received before the log starts, so this marker must be absent from the file.
  Receive("");
  StartLog(dir / "trip");
  EXPECT_TRUE(ui.Enabled(Control::StartLogButton)) << "until the next sentence";
  EXPECT_FALSE(ui.Enabled(Control::StopLogButton));
  Receive("");
  EXPECT_FALSE(ui.Enabled(Control::StartLogButton));
  EXPECT_TRUE(ui.Enabled(Control::StopLogButton));
  Handle([&] { program->StopLogClick(); });
  Receive("");
  EXPECT_TRUE(ui.Enabled(Control::StartLogButton));
  EXPECT_FALSE(ui.Enabled(Control::StopLogButton));
  EXPECT_EQ(Log("trip.TXT"), marker_)
      << "the sentences before StartLog and after StopLog are not in it";
}

TEST_F(NmeaLogFile, WrongChecksumsAreNotLoggedAndRepliesAre) {
  StartLog(dir / "trip");
  std::string broken = Sentence("GPGGA,1,2447.0894,N,12118.7777,E,1,8,1,10,M,0,M,,");
  // The third byte from the end is the last checksum digit, before the carriage return and line
  // feed. Flipping its lowest bit turns a 4 into a 5, for example.
  broken[broken.size() - 3] ^= 1;
  const std::string reply = Sentence("PMTK001,314,3");
  Receive(broken + reply);
  EXPECT_EQ(Log("trip.TXT"), reply + marker_);
}

TEST_F(NmeaLogFile, OffAndOnContinueTheSameFile) {
  StartLog(dir / "trip");
  Receive("");
  OnOff();
  EXPECT_FALSE(ui.Enabled(Control::StartLogButton));
  EXPECT_FALSE(ui.Enabled(Control::StopLogButton));
  // Sent while the link is off, so it must not become a third marker in the file.
  pty->Write(marker_ + "$");
  std::this_thread::sleep_for(50ms);
  OnOff();
  Receive("");
  EXPECT_EQ(Log("trip.TXT"), marker_ + marker_);
  EXPECT_FALSE(ui.Enabled(Control::StartLogButton));
  EXPECT_TRUE(ui.Enabled(Control::StopLogButton));
}

TEST_F(NmeaLogFile, FileThatCannotBeCreatedShowsOpenError) {
  StartLog(dir / "no-such-folder/trip");
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, "Open Error");
  EXPECT_EQ(ui.Messages()[0].title, "Open Error");
  EXPECT_EQ(ui.Messages()[0].icon, ui::Icon::None);
  EXPECT_NE(ui.Messages()[0].detail.find("no-such-folder"), std::string::npos);
  ui.ClearMessages();
  // No file name stands for a cancelled dialog.
  ui.ScriptSaveDialog(std::nullopt);
  Handle([&] { program->StartLogClick(); });
  EXPECT_TRUE(ui.Messages().empty()) << "a cancelled dialog changes nothing";
  Receive("");
  EXPECT_TRUE(ui.Enabled(Control::StartLogButton));
}

// A second copy of the program, recording into the file of that chosen name.
struct SecondCopy {
  SecondCopy(const session::Platform& platform, const std::string& chosen) : program(ui, platform) {
    ui.ScriptSaveDialog(chosen);
    program.StartLogClick();
  }
  // Declared before the program, which is built on it and must be destroyed first.
  testing::FakeUi ui;
  session::Program program;
};

TEST_F(NmeaLogFile, FileAnotherWriterHoldsIsLeftAsItWas) {
  const std::string chosen = dir / "held";
  const std::string file = chosen + ".TXT";
  // Each entry makes a holder on demand. A shared_ptr<void> still destroys the real type, so one
  // reset() below ends either kind.
  const std::pair<const char*, std::function<std::shared_ptr<void>()>> holders[] = {
      {"flock -x",
       [&]() -> std::shared_ptr<void> {
         // With --no-fork the lock stays with the one child process, so ending that child frees
         // the file. "held" is printed once the lock has been taken.
         auto flock = std::make_shared<testing::ChildProcess>(std::vector<std::string>{
             "/usr/bin/flock", "--no-fork", "-x", file, "-c", "echo held; exec sleep 30"});
         EXPECT_EQ(flock->ReadLine(), "held");
         return flock;
       }},
      {"a second copy of the program",
       [&]() -> std::shared_ptr<void> { return std::make_shared<SecondCopy>(platform, chosen); }},
  };
  for (const auto& [legend, hold] : holders) {
    // Each holder starts without a file, so leftovers of the previous round cannot affect the
    // comparison.
    std::filesystem::remove(file);
    auto holder = hold();
    { std::ofstream(file, std::ios::app) << "the other writer's recording\r\n"; }
    ui.ClearMessages();
    StartLog(chosen);
    const auto boxes = ui.Messages();
    ASSERT_EQ(boxes.size(), 1u) << legend;
    EXPECT_EQ(boxes[0].text, "Open Error") << legend;
    EXPECT_EQ(boxes[0].title, "Open Error") << legend;
    EXPECT_NE(boxes[0].detail.find("in use"), std::string::npos) << boxes[0].detail;
    Receive("");
    EXPECT_TRUE(ui.Enabled(Control::StartLogButton)) << legend << ": not logging";
    // The refused start must not have emptied the file on its way to finding it in use.
    EXPECT_EQ(ReadFile(file), "the other writer's recording\r\n") << legend;

    holder.reset();
    StartLog(chosen);
    Receive("");
    EXPECT_EQ(ReadFile(file), marker_) << legend << ": once it is free, it is created anew";
    Handle([&] { program->StopLogClick(); });
  }
}

TEST_F(NmeaLogFile, RealReceiverLogIsRecordedByteForByte) {
  std::string stream;
  for (const char* name : {"mtk-3301.log", "mt3339.log"}) {
    std::ifstream in(std::string(QUELMAR_TEST_DATA) + "/" + name, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      // getline drops the line feed but leaves a carriage return in place, so adding "\n" restores
      // the line's bytes.
      if (!line.starts_with("#")) stream += line + "\n";
    }
  }
  // Each sentence from its "$" up to the next one. Every one of them carries a right checksum
  // except the three $POLYN lines of mtk-3301.log, which carry none and are dropped.
  std::string expected;
  int dropped = 0;
  for (std::size_t at = stream.find('$'); at != std::string::npos;) {
    const std::size_t next = stream.find('$', at + 1);
    const std::string sentence =
        stream.substr(at, next == std::string::npos ? std::string::npos : next - at);
    if (sentence.starts_with("$POLYN")) {
      ++dropped;
    } else {
      expected += sentence;
    }
    at = next;
  }
  ASSERT_EQ(dropped, 3);
  StartLog(dir / "replay");
  // Writes of 97 bytes pay no heed to line ends, so sentences are split across writes and have to
  // be put together again.
  for (std::size_t at = 0; at < stream.size(); at += 97) pty->Write(stream.substr(at, 97));
  // The marker's "$" completes the last sentence of the replay, which would otherwise stay
  // unfinished and unlogged.
  Receive("");
  EXPECT_NE(expected.find("$PMTKCHN"), std::string::npos);
  EXPECT_EQ(Log("replay.TXT"), expected + marker_);
}

}  // namespace
}  // namespace quelmar
