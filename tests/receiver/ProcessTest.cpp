#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ReceiverHarness.h"
#include "TempDir.h"

extern char** environ;

namespace quelmar::testing {
namespace {

namespace fs = std::filesystem;

// quelmar-receiver as its own process, with its port directory in a test directory.
class ReceiverProcess {
 public:
  ReceiverProcess(const TempDir& runtime, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), QUELMAR_RECEIVER_BINARY);
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables{"XDG_RUNTIME_DIR=" + runtime.path().string()};
    for (char** e = environ; *e; ++e) {
      if (!std::string_view(*e).starts_with("XDG_RUNTIME_DIR=")) variables.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    int out[2];
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    EXPECT_EQ(::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = out[0];
  }
  ~ReceiverProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(out_);
  }

  // The next line it prints, without its line end.
  std::string ReadLine() {
    std::string line;
    char c = 0;
    pollfd in{out_, POLLIN, 0};
    while (::poll(&in, 1, 5000) > 0 && ::read(out_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  // Everything it prints until it closes its output.
  std::string ReadAll() {
    std::string text;
    char buffer[4096];
    pollfd in{out_, POLLIN, 0};
    while (::poll(&in, 1, 5000) > 0) {
      const auto n = ::read(out_, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }
  void Signal(int signal) { ::kill(pid_, signal); }
  // Its exit status, or -1 when it has not ended in time.
  int Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(10ms);
    }
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool exited_ = false;
};

fs::path LinkIn(const TempDir& runtime, int port) {
  return runtime.path() / "quelmar" / "ports" / ("com" + std::to_string(port));
}

TEST(ReceiverCommand, RegistersItsPortAndRemovesItOnTermination) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    TempDir runtime;
    ReceiverProcess process(runtime, {"--print-device", "--port", "7"});
    const std::string device = process.ReadLine();
    EXPECT_EQ(process.ReadLine(), "Com7");
    ASSERT_TRUE(device.starts_with("/dev/pts/")) << device;
    EXPECT_EQ(fs::read_symlink(LinkIn(runtime, 7)), device);
    EXPECT_EQ(fs::status(LinkIn(runtime, 7).parent_path()).permissions() & fs::perms::all,
              fs::perms::owner_all)
        << "the port directory is private";
    {
      Host host(device);
      EXPECT_TRUE(host.WaitForLine("$GPGGA"));
    }
    process.Signal(signal);
    EXPECT_EQ(process.Wait(3s), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(LinkIn(runtime, 7))));
  }
}

TEST(ReceiverCommand, UnpluggedItRemovesItsPortAndEnds) {
  TempDir runtime;
  ReceiverProcess process(runtime, {"--print-device", "--unplug-after", "1"});
  const std::string device = process.ReadLine();
  EXPECT_EQ(process.ReadLine(), "Com1");
  Host host(device);
  // The device's number is free for the next pseudo-terminal at once: the hang-up is what shows
  // that it went.
  EXPECT_TRUE(host.DeviceGone(5s));
  EXPECT_EQ(process.Wait(5s), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(LinkIn(runtime, 1))));
}

TEST(ReceiverCommand, APortHeldByALiveDeviceIsNotTaken) {
  TempDir runtime;
  ReceiverProcess first(runtime, {"--print-device"});
  const std::string device = first.ReadLine();
  ReceiverProcess second(runtime, {"--print-device"});
  EXPECT_EQ(second.Wait(3s), 1);
  EXPECT_EQ(fs::read_symlink(LinkIn(runtime, 1)), device) << "the first keeps it";
}

TEST(ReceiverCommand, HelpListsEveryOptionAndBadOptionsAreRefused) {
  TempDir runtime;
  ReceiverProcess help(runtime, {"--help"});
  const std::string text = help.ReadAll();
  for (const char* option : {"--port",          "--baud",         "--pace",       "--talker",
                             "--systems",       "--nmea",         "--start",      "--speed",
                             "--heading",       "--release",      "--no-fix-hot", "--no-fix-warm",
                             "--no-fix-cold",   "--assisted-fix", "--epo-state",  "--refuse-binary",
                             "--ignore-binary", "--silent-after", "--nack-at",    "--wrong-seq-at",
                             "--interleave",    "--corrupt",      "--answer",     "--unplug-after",
                             "--replay",        "--replay-rate",  "--loop",       "--make-epo",
                             "--days",          "--print-device"}) {
    EXPECT_NE(text.find(std::string(option) + " "), std::string::npos) << option;
  }
  EXPECT_NE(text.find("SIGINT, SIGTERM or SIGHUP"), std::string::npos)
      << "the signals it stops on, as the termination test sends them";
  EXPECT_EQ(help.Wait(3s), 0);
  for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--no-such-option"},
                                                {"--corrupt", "2"},
                                                {"--answer", "314"},
                                                {"--talker", "GL"},
                                                {"--refuse-binary", "--ignore-binary"},
                                                {"stray"},
                                                {"--epo-state", "/nonexistent/state"}}) {
    ReceiverProcess process(runtime, wrong);
    EXPECT_EQ(process.Wait(3s), 2) << wrong[0];
  }
}

TEST(ReceiverCommand, MakeEpoWritesTheFileAndEnds) {
  TempDir runtime;
  ReceiverProcess process(runtime, {"--make-epo", runtime / "MTK7d.EPO", "--days", "14"});
  EXPECT_EQ(process.Wait(5s), 0);
  EXPECT_EQ(fs::file_size(runtime / "MTK7d.EPO"), 107520u);
}

}  // namespace
}  // namespace quelmar::testing
