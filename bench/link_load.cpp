// The link's cost with a receiver on a pseudo-terminal: the process's CPU time over 10 s with the
// link on and a silent receiver, and with one streaming 5 Hz of all eight sentences at
// 115200 baud; then the latency from the write of a sentence's following "$" to the end of its
// refresh, over 10,000 sentences. The receiver runs in a child process, so its own work is not
// counted.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "UiThread.h"
#include "command/CommandFraming.h"
#include "session/Program.h"

namespace {

using namespace quelmar;
using namespace std::chrono;
using namespace std::chrono_literals;

microseconds CpuTime() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

std::string Burst() {
  std::string burst;
  for (const char* body :
       {"$GPGGA,202640.000,4404.1306,N,12118.8515,W,2,10,0.98,1127.7,M,-19.6,M,0000,0000",
        "$GPGLL,4404.1306,N,12118.8515,W,202640.000,A,D",
        "$GPGSA,A,3,20,16,09,03,07,10,23,19,27,30,,,1.64,0.98,1.31",
        "$GPGSV,3,1,12,09,88,089,31,07,60,281,44,23,55,123,33,10,44,274,32",
        "$GPGSV,3,2,12,16,39,051,29,30,30,262,20,20,23,308,30,27,23,093,34",
        "$GPGSV,3,3,12,19,13,123,27,03,07,176,19,05,05,328,13,47,,,",
        "$GPRMC,202640.000,A,4404.1306,N,12118.8515,W,0.03,225.97,130415,,,D",
        "$GPVTG,225.97,T,,M,0.03,N,0.06,K,D", "$GPZDA,202640.000,13,04,2015,,",
        "$PMTKCHN,20481,16451,09452,03402,07482,10452,23472,19452,27462,30432,05352,00000"}) {
    burst += command::FrameCommand(body);
  }
  return burst;
}

// A receiver sending a burst every 200 ms, paced at 11520 bytes per second.
pid_t StartStreamingReceiver(int master) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const std::string burst = Burst();
  auto next = steady_clock::now();
  for (;;) {
    for (std::size_t at = 0; at < burst.size(); at += 64) {
      const auto piece = std::min<std::size_t>(64, burst.size() - at);
      if (write(master, burst.data() + at, piece) < 0) _exit(0);
      std::this_thread::sleep_for(microseconds(piece * 1000000 / 11520));
    }
    next += 200ms;
    std::this_thread::sleep_until(next);
  }
}

struct Receiver {
  int master = -1;
  std::string slave;
  Receiver() {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    grantpt(master);
    unlockpt(master);
    slave = ptsname(master);
  }
  ~Receiver() { close(master); }
};

class LatencyUi : public bench::UiThread {
 public:
  // The window as it starts, with the link's caption kept.
  std::string Text(ui::Control c) const override {
    if (c == ui::Control::PortBox) return "Com1";
    if (c == ui::Control::BaudBox) return "115200";
    if (c == ui::Control::LinkButton) return button1_;
    return {};
  }
  std::mutex mutex;
  std::condition_variable refreshed;
  std::uint64_t refreshes = 0;
  steady_clock::time_point lastRefresh;
  std::string button1_ = "On";
  void SetText(ui::Control c, std::string_view text) override {
    NullUi::SetText(c, text);
    if (c == ui::Control::LinkButton) button1_ = text;
    if (c != ui::Control::AltitudeBox) return;  // the last text of every refresh
    std::lock_guard lock(mutex);
    lastRefresh = steady_clock::now();
    ++refreshes;
    refreshed.notify_all();
  }
};

void PrintCpu(const char* what, microseconds cpu, seconds over) {
  std::printf("%-44s %8.1f ms CPU in %lld s (%.3f %% of one core)\n", what, cpu.count() / 1000.0,
              static_cast<long long>(over.count()),
              cpu.count() / 10000.0 / static_cast<double>(over.count()));
}

}  // namespace

int main() {
  const auto dir =
      std::filesystem::temp_directory_path() / ("quelmar-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "ports");
  std::filesystem::create_directories(dir / "sys");
  Receiver receiver;
  std::filesystem::create_symlink(receiver.slave, dir / "ports" / "com1");

  LatencyUi ui;
  session::Platform platform;
  platform.ports = {dir / "ports", dir / "sys", "/dev"};
  auto program = std::make_unique<session::Program>(ui, platform);
  ui.Post([&] { program->LinkButtonClick(); });
  if (ui.Text(ui::Control::LinkButton) != "Off") {
    std::fprintf(stderr, "the link did not come up\n");
    return 1;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  constexpr seconds kWindow = 10s;
  auto before = CpuTime();
  std::this_thread::sleep_for(kWindow);
  PrintCpu("link on, silent receiver:", CpuTime() - before, kWindow);

  const pid_t streamer = StartStreamingReceiver(receiver.master);
  before = CpuTime();
  const auto refreshesBefore = ui.refreshes;
  std::this_thread::sleep_for(kWindow);
  PrintCpu("link on, 5 Hz of all eight at 115200 baud:", CpuTime() - before, kWindow);
  std::printf("%-44s %8llu sentences refreshed\n", "",
              static_cast<unsigned long long>(ui.refreshes - refreshesBefore));
  kill(streamer, SIGKILL);
  waitpid(streamer, nullptr, 0);
  std::this_thread::sleep_for(100ms);

  const std::string sentence = command::FrameCommand(
      "$GPGGA,202640.000,4404.1306,N,12118.8515,W,2,10,0.98,1127.7,M,-19.6,M,0000,0000");
  std::vector<double> latencies;
  if (write(receiver.master, sentence.data(), sentence.size()) < 0) return 1;
  for (int i = 0; i < 10000; ++i) {
    std::unique_lock lock(ui.mutex);
    const auto seen = ui.refreshes;
    const auto written = steady_clock::now();
    if (write(receiver.master, sentence.data(), sentence.size()) < 0) return 1;
    ui.refreshed.wait(lock, [&] { return ui.refreshes > seen; });
    latencies.push_back(duration<double, std::micro>(ui.lastRefresh - written).count());
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("%-44s median %.1f us, 99th percentile %.1f us (10,000 sentences)\n",
              "latency, next \"$\" to end of refresh:", latencies[latencies.size() / 2],
              latencies[latencies.size() * 99 / 100]);

  ui.Post([&] { program->LinkButtonClick(); });
  ui.Post([&] { program.reset(); });
  std::filesystem::remove_all(dir);
  return 0;
}
