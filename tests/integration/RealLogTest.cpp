// Logs recorded from real receivers, replayed through the whole receive path: bytes on a
// pseudo-terminal, ReceiveThread over FdStream, the dispatcher and its decoders, into the fake
// window. What the window shows at each checkpoint is kept beside each log (NAME.log.expected, see
// LogGoldens.h), worked out by hand; gpsd's own decoding of the same logs is a second check.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LogGoldens.h"
#include "Nmea.h"
#include "Pty.h"
#include "ReceivePath.h"
#include "decode/Checksum.h"
#include "decode/Dispatcher.h"

namespace quelmar {
namespace {

using namespace std::chrono_literals;
using ui::Control;

// A log's receiver output, one line per entry with its line end; the "#" header is not.
std::vector<std::string> ReceiverLines(const std::string& name) {
  std::ifstream file(std::string(QUELMAR_TEST_DATA) + "/" + name, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.starts_with('#')) lines.push_back(line + '\n');
  }
  EXPECT_FALSE(lines.empty()) << name;
  return lines;
}

session::Platform PlatformAt(std::chrono::seconds standardOffset) {
  session::Platform platform;
  platform.host = {standardOffset, '.'};
  return platform;
}

// The program's receive path with the test playing the receiver on the pseudo-terminal's master
// side. Synchronised calls run directly, on the receive thread.
class LogPlayer {
 public:
  explicit LogPlayer(std::chrono::seconds standardOffset)
      : path_(PlatformAt(standardOffset), std::make_shared<link::FdStream>(pty_.OpenSlave()),
              testing::FakeUi::SyncMode::Direct,
              [this](std::string_view sentence) { Dispatch(sentence); }) {}

  // Writes `bytes` (which begin with "$") in writes of `chunk` bytes; returns whether every
  // sentence before their last "$" was dispatched, and nothing more.
  bool Play(std::string_view bytes, std::size_t chunk) {
    const auto complete = static_cast<std::size_t>(std::ranges::count(bytes, '$')) - 1;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
      pty_.Write(bytes.substr(at, chunk));
      // A breath between writes, so the receive thread mostly takes each one as a read of its own.
      std::this_thread::sleep_for(100us);
    }
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 5s, [&] { return dispatched_ >= complete; });
    return dispatched_ == complete;
  }

  const testing::FakeUi& Ui() const { return path_.ui; }
  std::vector<std::string> Replies() const {
    std::lock_guard lock(mutex_);
    return replies_;
  }

 private:
  void Dispatch(std::string_view sentence) {
    path_.program.DispatchSentence(sentence);
    const decode::FieldTable& fields = path_.program.Dispatcher().Fields();
    if (decode::SentenceChecksumOk(sentence) &&
        decode::KindOf(fields[0]) == decode::SentenceKind::ReceiverReply) {
      RecordReply(fields);
    }
    std::lock_guard lock(mutex_);
    ++dispatched_;
    changed_.notify_all();
  }
  // Address and last field, enough to show that a long line arrived whole.
  void RecordReply(const decode::FieldTable& f) {
    std::size_t last = decode::FieldTable::kSlots - 1;
    while (last > 0 && f[last].empty()) --last;
    std::lock_guard lock(mutex_);
    replies_.push_back(std::string(f[0]) + " " + std::string(f[last]));
  }

  testing::Pty pty_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t dispatched_ = 0;
  std::vector<std::string> replies_;
  testing::ReceivePath path_;  // last, so its thread is joined before anything it uses goes
};

constexpr std::size_t kAtOnce = 1 << 20;  // more than a whole log in one write

// Replays the first `count` receiver lines of a log, then a "$": a sentence is complete only
// when the next "$" arrives, so without it the last line would stay in the carry.
std::unique_ptr<LogPlayer> ReplayPrefix(const std::vector<std::string>& lines, std::size_t count,
                                        std::size_t chunk, std::chrono::seconds offset) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes += lines.at(i);
  bytes += '$';
  auto path = std::make_unique<LogPlayer>(offset);
  EXPECT_TRUE(path->Play(bytes, chunk)) << "not every sentence was dispatched";
  return path;
}

// The boxes a checkpoint records: the receiver state's texts and the CHN indicator.
constexpr Control kShownControls[] = {
    Control::DateBox,  Control::TimeBox,      Control::LatitudeBox, Control::LongitudeBox,
    Control::SpeedBox, Control::PdopBox,      Control::AltitudeBox, Control::FixModeBox,
    Control::SbasBox,  Control::MchnIndicator};

// A sentence as the framer cuts it from the replayed lines, from its "$" up to the next one, and
// the line (counted from 1) it starts on; bytes before the first "$" belong to none.
struct Cut {
  std::size_t line;
  std::string text;
};

std::vector<Cut> SentencesOf(const std::vector<std::string>& lines, std::size_t count) {
  std::vector<Cut> cuts;
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t at = 0; at < lines[i].size(); ++at) {
      if (lines[i][at] == '$') {
        cuts.push_back({i + 1, "$"});
      } else if (!cuts.empty()) {
        cuts.back().text += lines[i][at];
      }
    }
  }
  return cuts;
}

// The memo when it was cleared last before the first sentence on line `from`: that sentence and
// all after it, less those whose checksum is wrong or missing, which leave no trace.
std::string EchoFrom(const std::vector<Cut>& sentences, std::size_t from) {
  std::string echo;
  for (const Cut& sentence : sentences) {
    if (sentence.line >= from && testing::ChecksumRight(sentence.text)) echo += sentence.text;
  }
  return testing::MemoTextOf(echo);
}

// The first line whose sentence the memo still shows, 0 when it shows anything else.
std::size_t MemoFrom(const std::string& memo, const std::vector<std::string>& lines,
                     std::size_t count) {
  const std::vector<Cut> sentences = SentencesOf(lines, count);
  for (std::size_t from = 1; from <= count + 1; ++from) {
    if (EchoFrom(sentences, from) == memo) return from;
  }
  return 0;
}

// The satellites of the cycle drawn last, each with its bubble (radius 20) after the four
// anchors that span the plot, and its bar with the same label and colour; nothing when no
// cycle has been drawn.
std::optional<std::vector<testing::SatelliteShown>> SkyShown(const testing::FakeUi& ui) {
  const auto bubbles = ui.Bubbles(Control::SkySeries);
  const auto bars = ui.Bars(Control::SignalSeries);
  if (bubbles.empty() && bars.empty()) return std::nullopt;
  EXPECT_EQ(bubbles.size(), 4 + bars.size());
  const std::pair<double, double> anchors[] = {{150, 150}, {150, -150}, {-150, 150}, {-150, -150}};
  for (std::size_t i = 0; i < 4 && i < bubbles.size(); ++i) {
    EXPECT_EQ(std::pair(bubbles[i].x, bubbles[i].y), anchors[i]) << "anchor " << i;
    EXPECT_EQ(bubbles[i].radius, 1);
    EXPECT_EQ(bubbles[i].label, "");
    EXPECT_FALSE(bubbles[i].colour.has_value()) << "anchors keep the series' colour";
  }
  std::vector<testing::SatelliteShown> sky;
  for (std::size_t i = 0; i < bars.size() && 4 + i < bubbles.size(); ++i) {
    const testing::Bubble& bubble = bubbles[4 + i];
    SCOPED_TRACE(bars[i].label);
    EXPECT_EQ(bubble.label, bars[i].label);
    EXPECT_EQ(bubble.radius, 20);
    EXPECT_TRUE(bubble.colour == bars[i].colour);
    sky.push_back({bars[i].label, bubble.x, bubble.y, bars[i].value, bars[i].colour});
  }
  return sky;
}

testing::WindowShown Shown(const testing::FakeUi& ui, const std::vector<std::string>& lines,
                           std::size_t count) {
  testing::WindowShown shown;
  for (const Control c : kShownControls) {
    const bool box = ui::KindOf(c) == ui::ControlKind::CheckBox;
    shown.controls.emplace_back(ui::ObjectName(c),
                                box ? (ui.Checked(c) ? "checked" : "unchecked") : ui.Text(c));
  }
  shown.memoFrom = MemoFrom(ui.Text(Control::SentenceEcho), lines, count);
  shown.sky = SkyShown(ui);
  return shown;
}

void ExpectShown(const testing::WindowShown& shown, const testing::WindowShown& want) {
  ASSERT_EQ(shown.controls.size(), want.controls.size()) << "every box of the checkpoint";
  for (std::size_t i = 0; i < want.controls.size(); ++i) {
    EXPECT_EQ(shown.controls[i].first, want.controls[i].first);
    EXPECT_EQ(shown.controls[i].second, want.controls[i].second) << want.controls[i].first;
  }
  EXPECT_EQ(shown.memoFrom, want.memoFrom) << "0: the memo shows no run of the replayed lines";
  ASSERT_EQ(shown.sky.has_value(), want.sky.has_value()) << "a cycle drawn";
  if (!want.sky) return;
  ASSERT_EQ(shown.sky->size(), want.sky->size());
  for (std::size_t i = 0; i < want.sky->size(); ++i) {
    const testing::SatelliteShown& got = (*shown.sky)[i];
    const testing::SatelliteShown& sat = (*want.sky)[i];
    SCOPED_TRACE(sat.prn);
    EXPECT_EQ(got.prn, sat.prn);
    EXPECT_NEAR(got.x, sat.x, 0.001);
    EXPECT_NEAR(got.y, sat.y, 0.001);
    EXPECT_EQ(got.snr, sat.snr);
    EXPECT_EQ(testing::ColourName(got.colour), testing::ColourName(sat.colour));
  }
}

// Every replayed PMTK line is due at the reply decoder, in order: its address and last field.
std::vector<std::string> RepliesIn(const std::vector<std::string>& lines, std::size_t count) {
  std::vector<std::string> replies;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view line = lines[i];
    if (!line.starts_with("$PMTK")) continue;
    const std::size_t star = line.find('*');
    const std::size_t lastComma = line.rfind(',', star);
    replies.push_back(std::string(line.substr(1, line.find(',') - 1)) + " " +
                      std::string(line.substr(lastComma + 1, star - lastComma - 1)));
  }
  return replies;
}

// Replays one checkpoint of a log; returns what the window then shows.
testing::WindowShown Replay(const std::vector<std::string>& lines, const testing::Checkpoint& at) {
  const auto path = ReplayPrefix(lines, at.lines, at.writes == 0 ? kAtOnce : at.writes, at.offset);
  EXPECT_EQ(path->Replies(), RepliesIn(lines, at.lines));
  return Shown(path->Ui(), lines, at.lines);
}

// Every recording in the data folder against the goldens beside it. With
// QUELMAR_REGENERATE_GOLDENS set, the goldens are written from what the window shows instead
// (keeping the checkpoints and the comments), for review before they are committed; a recording
// without goldens gets a first set of checkpoints.
TEST(RealLog, EveryRecordingShowsItsGoldens) {
  const bool regenerate = std::getenv("QUELMAR_REGENERATE_GOLDENS") != nullptr;
  std::size_t logs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QUELMAR_TEST_DATA)) {
    if (entry.path().extension() != ".log") continue;
    ++logs;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const auto lines = ReceiverLines(name);
    const std::filesystem::path file = entry.path().string() + ".expected";
    if (!regenerate && !std::filesystem::exists(file)) {
      ADD_FAILURE() << "no goldens beside it: run with QUELMAR_REGENERATE_GOLDENS=1 and review";
      continue;
    }
    testing::Goldens goldens = std::filesystem::exists(file) ? testing::ReadGoldens(file)
                                                             : testing::FirstGoldens(lines.size());
    for (testing::Checkpoint& at : goldens.checkpoints) {
      SCOPED_TRACE(at.legend);
      ASSERT_LE(at.lines, lines.size()) << "the log has fewer lines";
      const testing::WindowShown shown = Replay(lines, at);
      if (regenerate) {
        at.shown = shown;
      } else {
        ExpectShown(shown, at.shown);
      }
    }
    if (regenerate) testing::WriteGoldens(file, goldens);
  }
  EXPECT_GE(logs, 2u);
}

// --- gpsd's decoding of the same logs, as an independent check ---

// gpsd's first position report after it echoed `sentence` in its .chk output.
std::string GpsdReportAfter(const std::string& chkFile, std::string_view sentence) {
  while (sentence.ends_with('\n') || sentence.ends_with('\r')) sentence.remove_suffix(1);
  std::ifstream file(std::string(QUELMAR_TEST_DATA) + "/" + chkFile, std::ios::binary);
  std::string line;
  bool echoed = false;
  while (std::getline(file, line)) {
    if (line.ends_with('\r')) line.pop_back();
    if (line == sentence) echoed = true;
    if (echoed && line.starts_with("{\"class\":\"TPV\"") &&
        line.find("\"lat\":") != std::string::npos)
      return line;
  }
  return "";
}

std::optional<std::string> JsonText(const std::string& report, const std::string& key) {
  const std::string tag = "\"" + key + "\":\"";
  const std::size_t at = report.find(tag);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + tag.size();
  return report.substr(from, report.find('"', from) - from);
}

double JsonNumber(const std::string& report, const std::string& key) {
  const std::size_t at = report.find("\"" + key + "\":");
  EXPECT_NE(at, std::string::npos) << key << " in " << report;
  return at == std::string::npos ? NAN : std::strtod(report.c_str() + at + key.size() + 3, nullptr);
}

// "N 44°04'07.83\"" back to signed decimal degrees.
double DegreesOf(const std::string& text) {
  char hemisphere = 0;
  int degrees = 0, minutes = 0;
  double seconds = 0;
  EXPECT_EQ(std::sscanf(text.c_str(), "%c %d°%d'%lf\"", &hemisphere, &degrees, &minutes, &seconds),
            4)
      << text;
  const double value = degrees + minutes / 60.0 + seconds / 3600.0;
  return hemisphere == 'S' || hemisphere == 'W' ? -value : value;
}

// Our text truncates at every step, so it falls short of the true value by less than 0.01", or
// by 0.01" where a boundary lands just under in doubles; gpsd rounds to 1e-9 degree.
void ExpectTruncationOf(double gpsd, double ours) {
  constexpr double kGpsdRounding = 0.5e-9 * 3600;  // seconds of arc
  EXPECT_EQ(std::signbit(gpsd), std::signbit(ours));
  const double shortfall = (std::abs(gpsd) - std::abs(ours)) * 3600;
  EXPECT_GE(shortfall, -kGpsdRounding) << "gpsd " << gpsd << ", ours " << ours;
  EXPECT_LE(shortfall, 0.01 + kGpsdRounding) << "gpsd " << gpsd << ", ours " << ours;
}

// gpsd's UTC time "2015-04-13T20:26:40.000Z" as our date and time text at `offset`.
std::string LocalTextOf(const std::string& utc, std::chrono::hours offset) {
  std::tm tm{};
  EXPECT_EQ(std::sscanf(utc.c_str(), "%d-%d-%dT%d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                        &tm.tm_hour, &tm.tm_min, &tm.tm_sec),
            6)
      << utc;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  const std::time_t local = timegm(&tm) + std::chrono::seconds(offset).count();
  std::tm shifted{};
  gmtime_r(&local, &shifted);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &shifted);
  return text;
}

struct GpsdFix {
  const char* log;
  std::size_t line;  // a GGA or RMC line that gpsd reports a position for right after it
  std::chrono::hours offset;
};

TEST(RealLog, AgreesWithGpsd) {
  const GpsdFix fixes[] = {
      {"mt3339.log", 1, 0h},     // GGA; 51.09" of longitude shows as 51.08"
      {"mt3339.log", 3, 8h},     // RMC
      {"mt3339.log", 137, 0h},   // RMC, last of the log
      {"mtk-3301.log", 40, 0h},  // GGA of the first fix
      {"mtk-3301.log", 45, 8h},  // RMC
      {"mtk-3301.log", 57, 0h},  // RMC, last of the log
  };
  for (const GpsdFix& fix : fixes) {
    SCOPED_TRACE(std::string(fix.log) + " line " + std::to_string(fix.line));
    const auto lines = ReceiverLines(fix.log);
    const std::string& sentence = lines.at(fix.line - 1);
    const std::string report = GpsdReportAfter(std::string(fix.log) + ".chk", sentence);
    ASSERT_FALSE(report.empty());
    const auto path = ReplayPrefix(lines, fix.line, 64, fix.offset);
    const testing::FakeUi& ui = path->Ui();

    ExpectTruncationOf(JsonNumber(report, "lat"), DegreesOf(ui.Text(Control::LatitudeBox)));
    ExpectTruncationOf(JsonNumber(report, "lon"), DegreesOf(ui.Text(Control::LongitudeBox)));
    if (sentence.substr(3, 3) == "RMC") {
      const auto utc = JsonText(report, "time");
      ASSERT_TRUE(utc.has_value()) << report;
      EXPECT_EQ(ui.Text(Control::DateBox) + " " + ui.Text(Control::TimeBox),
                LocalTextOf(*utc, fix.offset));
    }
  }
}

}  // namespace
}  // namespace quelmar
