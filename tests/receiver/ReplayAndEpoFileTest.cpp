#include <gtest/gtest.h>

#include <fstream>

#include "EpoMaker.h"
#include "GpsTime.h"
#include "ReceiverHarness.h"
#include "TempDir.h"

namespace quelmar::testing {
namespace {

// The receiver output in a recorded log: its lines without the "#" header.
std::vector<std::string> RecordedLines(const std::string& log) {
  std::vector<std::string> lines;
  std::string text = ReadFile(log);
  for (std::size_t at = 0; at < text.size();) {
    const auto end = text.find('\n', at);
    std::string line = text.substr(at, end - at + 1);
    at = end + 1;
    if (!line.starts_with("#")) lines.push_back(line);
  }
  return lines;
}

receiver::ReceiverOptions ReplayOf(const std::string& log, double rate = 0) {
  receiver::ReceiverOptions options;
  options.replay = log;
  options.replayRate = rate;
  options.timeScale = 10;
  return options;
}

TEST(Replay, RecordedLogsComeBackByteForByte) {
  for (const char* name : {"mt3339.log", "mtk-3301.log"}) {
    SCOPED_TRACE(name);
    const std::string log = std::string(QUELMAR_TEST_DATA) + "/" + name;
    const auto recorded = RecordedLines(log);
    RunningReceiver receiver(ReplayOf(log, 20));
    Host host(receiver.Device());
    // The host may open the line after the first group went out: find the first line it got.
    auto first = host.NextLine(3s);
    ASSERT_TRUE(first);
    auto at = std::find(recorded.begin(), recorded.end(), *first);
    ASSERT_NE(at, recorded.end()) << *first;
    for (++at; at != recorded.end(); ++at) ASSERT_EQ(host.NextLine(3s), *at);
  }
}

TEST(Replay, RecordedPacingFollowsTheSentencesTimes) {
  // mt3339.log: a fix each second of its UTC times; ten times faster, a tenth of a second apart.
  RunningReceiver receiver(ReplayOf(std::string(QUELMAR_TEST_DATA) + "/mt3339.log"));
  Host host(receiver.Device());
  ASSERT_TRUE(host.WaitForLine("$GPGGA"));
  const auto lines = host.LinesDuring(1050ms);
  const auto fixes = std::count_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.starts_with("$GPGGA"); });
  EXPECT_GE(fixes, 7);
  EXPECT_LE(fixes, 12);
}

TEST(Replay, LoopStartsOverAndCommandsGetNoAnswer) {
  TempDir dir;
  const std::string log = dir / "short.log";
  std::ofstream(log) << "# a header\n$GPZDA,120000.000,01,01,2024,,*5B\r\n"
                        "$GPZDA,120001.000,01,01,2024,,*5A\r\n";
  receiver::ReceiverOptions options = ReplayOf(log, 50);
  options.loop = true;
  RunningReceiver receiver(options);
  Host host(receiver.Device());
  host.Command("PMTK605");
  const auto lines = host.LinesDuring(1s);
  EXPECT_GE(std::count(lines.begin(), lines.end(), "$GPZDA,120000.000,01,01,2024,,*5B\r\n"), 3);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return !l.starts_with("$GPZDA"); }),
            0);
}

TEST(Replay, UnreadableOrEmptyLogIsRefused) {
  TempDir dir;
  std::ofstream(dir / "headers-only.log") << "# nothing but a header\n";
  for (const std::string& log : {dir / "missing.log", dir / "headers-only.log"}) {
    EXPECT_THROW(receiver::Receiver{ReplayOf(log)}, std::runtime_error) << log;
  }
}

TEST(EpoMaker, SetsBeginAtConsecutiveSixHourGpsHoursFromTheCurrentOne) {
  TempDir dir;
  const double now = 1.7e9;  // 2023-11-14 22:13:20 UTC
  for (int days : {7, 14}) {
    SCOPED_TRACE(days);
    ASSERT_EQ(receiver::WriteEpoFile(dir / "MTK7d.EPO", days, now), "");
    const std::string bytes = ReadFile(dir / "MTK7d.EPO");
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(days) * 4 * 32 * 60);
    const std::int64_t first = receiver::GpsHourFromUtc(now) / 6 * 6;
    EXPECT_LE(receiver::GpsHourFromUtc(now) - first, 5);
    for (std::size_t record = 0; record < bytes.size() / 60; ++record) {
      const auto* r = reinterpret_cast<const std::uint8_t*>(bytes.data() + record * 60);
      const std::int64_t hour = r[0] | (r[1] << 8) | (r[2] << 16);
      ASSERT_EQ(hour, first + static_cast<std::int64_t>(record / 32) * 6) << record;
      ASSERT_EQ(r[3], record % 32 + 1) << "satellite of record " << record;
    }
  }
  EXPECT_NE(receiver::WriteEpoFile(dir / "MTK7d.EPO", 0, now), "");
  EXPECT_NE(receiver::WriteEpoFile(dir / "no-such-dir/MTK7d.EPO", 7, now), "");
}

}  // namespace
}  // namespace quelmar::testing
