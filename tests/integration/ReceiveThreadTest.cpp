#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "Eventually.h"
#include "FakeUi.h"
#include "Nmea.h"
#include "Pty.h"
#include "link/FdStream.h"
#include "link/ReceiveThread.h"
#include "session/Program.h"

namespace quelmar::link {
namespace {

using namespace std::chrono_literals;
using testing::Sentence;

std::chrono::microseconds ProcessCpuTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

class ReceiveThread : public ::testing::Test {
 protected:
  ReceiveThread() : stream_(std::make_shared<FdStream>(pty_.OpenSlave())) {}

  void Start() {
    thread_ = std::make_unique<link::ReceiveThread>(
        session::OnUserInterface(ui_), stream_,
        [this](std::string_view s) {
          std::lock_guard lock(mutex_);
          dispatched_.emplace_back(s);
        },
        [this](const std::string& reason) {
          std::lock_guard lock(mutex_);
          lost_.push_back(reason);
        });
    thread_->Resume();
  }
  std::vector<std::string> Lost() {
    std::lock_guard lock(mutex_);
    return lost_;
  }
  std::vector<std::string> Dispatched() {
    std::lock_guard lock(mutex_);
    return dispatched_;
  }
  bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = 2s) {
    return testing::Eventually([&] { return Dispatched().size() >= count; }, timeout);
  }
  // Whether the thread ends after Terminate. It waits for input without a time-out, so only the
  // stop's wake-up can end it: the bound only keeps a broken wake-up from hanging the test, and
  // is no measure of speed (a loaded machine may take its time to schedule the thread).
  bool StopsWhenAsked() {
    thread_->Terminate();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!thread_->Finished()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(100us);
    }
    return true;
  }

  testing::Pty pty_;
  testing::FakeUi ui_;
  std::shared_ptr<FdStream> stream_;
  std::mutex mutex_;
  std::vector<std::string> dispatched_;
  std::vector<std::string> lost_;
  std::unique_ptr<link::ReceiveThread> thread_;
};

TEST_F(ReceiveThread, BytesOnTheMasterArriveAsSentences) {
  Start();
  const std::string gga =
      Sentence("GPGGA,202640.000,4404.1306,N,12118.8515,W,2,10,0.98,1127.7,M,-19.6,M,0000,0000");
  const std::string gsa = Sentence("GPGSA,A,3,20,16,09,03,07,10,23,19,27,30,,,1.64,0.98,1.31");
  pty_.Write(gga + gsa.substr(0, 10));
  std::this_thread::sleep_for(20ms);
  pty_.Write(gsa.substr(10) + "$");
  ASSERT_TRUE(WaitFor(2));
  EXPECT_EQ(Dispatched(), (std::vector<std::string>{gga, gsa}));
}

// What arrives together goes over in one call; the thread waits for it before the next.
TEST_F(ReceiveThread, SentencesGoThroughTheSynchronisedCallOneGatheringAtATime) {
  ui_.SetSyncMode(testing::FakeUi::SyncMode::Queued);
  Start();
  const std::string zda[] = {Sentence("GPZDA,1"), Sentence("GPZDA,2"), Sentence("GPZDA,3")};
  pty_.Write(zda[0] + zda[1] + zda[2]);  // the third is complete at the next "$"
  ASSERT_TRUE(ui_.WaitForQueued(1, 2s));
  pty_.Write("$");
  std::this_thread::sleep_for(20ms + link::ReceiveThread::kGathering);
  EXPECT_TRUE(Dispatched().empty()) << "nothing runs before the user-interface side takes it";
  EXPECT_EQ(ui_.DrainSynchronized(), 1) << "the thread waits for each call before the next";
  EXPECT_EQ(Dispatched(), (std::vector<std::string>{zda[0], zda[1]}));
  ASSERT_TRUE(ui_.WaitForQueued(1, 2s));
  EXPECT_EQ(ui_.DrainSynchronized(), 1);
  EXPECT_EQ(Dispatched(), (std::vector<std::string>{zda[0], zda[1], zda[2]}));
}

TEST_F(ReceiveThread, StopIsHonouredPromptlyWhetherIdleOrWaitingForTheWindow) {
  Start();
  std::this_thread::sleep_for(30ms);
  EXPECT_TRUE(StopsWhenAsked()) << "idle";

  ui_.SetSyncMode(testing::FakeUi::SyncMode::Queued);
  Start();
  pty_.Write(Sentence("GPZDA,1") + "$");
  ASSERT_TRUE(ui_.WaitForQueued(1, 2s));
  EXPECT_TRUE(StopsWhenAsked()) << "blocked in a synchronised call that never ran";
  EXPECT_EQ(ui_.DrainSynchronized(), 0) << "the abandoned call is dropped";
  EXPECT_TRUE(Dispatched().empty());
}

// Context switches of the thread so named: how often it has woken up.
long Wakeups(const char* name) {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string taskName;
    if (!std::getline(comm, taskName) || taskName != name) continue;
    std::ifstream status(task.path() / "status");
    long switches = 0;
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("voluntary_ctxt_switches:")) switches += std::stol(line.substr(24));
    }
    return switches;
  }
  return -1;
}

TEST_F(ReceiveThread, IdleThreadSleepsUntilBytesArrive) {
  Start();
  pty_.Write(Sentence("GPZDA,1") + "$");
  ASSERT_TRUE(WaitFor(1));
  const long before = Wakeups("ReceiveThread");
  ASSERT_GE(before, 0);
  std::this_thread::sleep_for(500ms);
  EXPECT_LE(Wakeups("ReceiveThread") - before, 2) << "no periodic wake-up while nothing arrives";
  pty_.Write(Sentence("GPZDA,2") + "$");
  EXPECT_TRUE(WaitFor(2)) << "and bytes wake it at once";
}

TEST_F(ReceiveThread, VanishedDeviceIsReportedOnceAndEndsTheThread) {
  Start();
  pty_.Write(Sentence("GPZDA,1") + "$");
  ASSERT_TRUE(WaitFor(1));
  pty_.CloseMaster();
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (!thread_->Finished() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(thread_->Finished());
  EXPECT_EQ(Lost(), std::vector<std::string>{"the device hung up"});
}

TEST_F(ReceiveThread, ClosedStreamIsNeverReadAgain) {
  Start();
  stream_->Close();
  EXPECT_FALSE(stream_->IsOpen());
  const auto before = ProcessCpuTime();
  std::this_thread::sleep_for(300ms);
  EXPECT_LT(ProcessCpuTime() - before, 30ms);
  EXPECT_TRUE(StopsWhenAsked());
}

}  // namespace
}  // namespace quelmar::link
