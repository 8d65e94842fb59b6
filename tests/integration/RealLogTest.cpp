// Logs recorded from real MTK receivers, replayed through the whole receive path: bytes on a
// pseudo-terminal, ReceiveThread over FdStream, the dispatcher and its decoders, into the fake
// window. Every expected value below is worked out by hand from the log's sentences.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FakeUi.h"
#include "Pty.h"
#include "decode/Checksum.h"
#include "decode/Dispatcher.h"
#include "link/FdStream.h"
#include "link/ReceiveThread.h"
#include "session/Program.h"

namespace quelmar {
namespace {

using namespace std::chrono_literals;
using ui::Control;
using ui::kBlue;
using ui::kSilver;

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
class ReceivePath {
 public:
  explicit ReceivePath(std::chrono::seconds standardOffset)
      : program_(ui_, PlatformAt(standardOffset)),
        thread_(ui_, std::make_shared<link::FdStream>(pty_.OpenSlave()),
                [this](std::string_view sentence) { Dispatch(sentence); }) {
    thread_.Resume();
  }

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

  const testing::FakeUi& Ui() const { return ui_; }
  std::vector<std::string> Replies() const {
    std::lock_guard lock(mutex_);
    return replies_;
  }

 private:
  void Dispatch(std::string_view sentence) {
    program_.DispatchSentence(sentence);
    const decode::FieldTable& fields = program_.Dispatcher().Fields();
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

  testing::FakeUi ui_;
  testing::Pty pty_;
  session::Program program_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t dispatched_ = 0;
  std::vector<std::string> replies_;
  link::ReceiveThread thread_;  // last, so it is joined before anything it uses goes
};

constexpr std::size_t kAtOnce = 1 << 20;  // more than a whole log in one write

// Replays the first `count` receiver lines of a log, then a "$": a sentence is complete only
// when the next "$" arrives, so without it the last line would stay in the carry.
std::unique_ptr<ReceivePath> ReplayPrefix(const std::vector<std::string>& lines, std::size_t count,
                                          std::size_t chunk, std::chrono::seconds offset) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes += lines.at(i);
  bytes += '$';
  auto path = std::make_unique<ReceivePath>(offset);
  EXPECT_TRUE(path->Play(bytes, chunk)) << "not every sentence was dispatched";
  return path;
}

struct DisplayTexts {
  std::string date, time, lat, lon, speed, pdop, height, mode, sbas;
};

void ExpectTexts(const testing::FakeUi& ui, const DisplayTexts& want) {
  const std::pair<Control, const std::string&> boxes[] = {
      {Control::DateBox, want.date},       {Control::TimeBox, want.time},
      {Control::LatitudeBox, want.lat},    {Control::LongitudeBox, want.lon},
      {Control::SpeedBox, want.speed},     {Control::PdopBox, want.pdop},
      {Control::AltitudeBox, want.height}, {Control::FixModeBox, want.mode},
      {Control::SbasBox, want.sbas},
  };
  for (const auto& [box, text] : boxes) EXPECT_EQ(ui.Text(box), text) << ui::ObjectName(box);
}

// One satellite of a drawn cycle: its bubble (radius 20) and its bar share label and colour.
struct Satellite {
  const char* prn;
  double x, y;
  double snr;
  ui::Colour colour;
};
using Sky = std::vector<Satellite>;

// `want` null: no GSV cycle has completed, nothing is drawn.
void ExpectSky(const testing::FakeUi& ui, const Sky* want) {
  const auto bubbles = ui.Bubbles(Control::SkySeries);
  const auto bars = ui.Bars(Control::SignalSeries);
  if (want == nullptr) {
    EXPECT_TRUE(bubbles.empty() && bars.empty()) << "drawn before any cycle completed";
    return;
  }
  ASSERT_EQ(bubbles.size(), 4 + want->size());
  ASSERT_EQ(bars.size(), want->size());
  const std::pair<double, double> anchors[] = {{150, 150}, {150, -150}, {-150, 150}, {-150, -150}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(std::pair(bubbles[i].x, bubbles[i].y), anchors[i]) << "anchor " << i;
    EXPECT_EQ(bubbles[i].radius, 1);
    EXPECT_EQ(bubbles[i].label, "");
    EXPECT_FALSE(bubbles[i].colour.has_value()) << "anchors keep the series' colour";
  }
  for (std::size_t i = 0; i < want->size(); ++i) {
    const Satellite& sat = (*want)[i];
    const testing::Bubble& bubble = bubbles[4 + i];
    SCOPED_TRACE(sat.prn);
    EXPECT_EQ(bubble.label, sat.prn);
    EXPECT_NEAR(bubble.x, sat.x, 0.001);
    EXPECT_NEAR(bubble.y, sat.y, 0.001);
    EXPECT_EQ(bubble.radius, 20);
    EXPECT_TRUE(bubble.colour == sat.colour);
    EXPECT_EQ(bars[i].label, sat.prn);
    EXPECT_EQ(bars[i].value, sat.snr);
    EXPECT_TRUE(bars[i].colour == sat.colour);
  }
}

// The memo after replaying `count` lines, cleared last before line `from` (both count from 1):
// lines `from` to `count`, less the $POLYN lines, which carry no checksum and leave no trace.
std::string EchoOf(const std::vector<std::string>& lines, std::size_t from, std::size_t count) {
  std::string echo;
  for (std::size_t i = from - 1; i < count; ++i) {
    if (!lines[i].starts_with("$POLYN")) echo += lines[i];
  }
  return echo;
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

struct Checkpoint {
  const char* legend;
  std::size_t lines;          // receiver lines replayed, counted from 1 after the header
  std::chrono::hours offset;  // the computer's standard time east of UTC
  std::size_t chunk;          // bytes per write
  std::size_t memoFrom;       // first line the memo still shows
  const Sky* sky;             // the last GSV cycle drawn, if any
  DisplayTexts texts;         // date, time, lat, lon; speed, pdop, height, mode, sbas
};

void ExpectCheckpoint(const std::vector<std::string>& lines, const Checkpoint& at) {
  SCOPED_TRACE(at.legend);
  const auto path = ReplayPrefix(lines, at.lines, at.chunk, at.offset);
  const testing::FakeUi& ui = path->Ui();
  ExpectTexts(ui, at.texts);
  ExpectSky(ui, at.sky);
  EXPECT_EQ(ui.Text(Control::SentenceEcho), EchoOf(lines, at.memoFrom, at.lines));
  EXPECT_EQ(path->Replies(), RepliesIn(lines, at.lines));
  EXPECT_FALSE(ui.Checked(Control::MchnIndicator)) << "PMTKCHN is a reply, never the CHN row";
}

// --- mt3339.log: MT3339 with a DGPS fix (GGA quality 2), CR LF line ends ---
//
// Coordinates: ParseDecimal, then a = 44 (121), v = a + minutes / 60, each step truncated.
//   4404.1306 N: 4.1306' = 4' 0.1306 * 60 = 7.836"       -> N 44°04'07.83"
//   4404.1305 N: 0.1305 * 60 = 7.83 exactly; in doubles 7.830000000016 (python3: same), so the
//                hundredths stay 83                       -> N 44°04'07.83"
//   4404.1297 N: 0.1297 * 60 = 7.782"                     -> N 44°04'07.78"
//   12118.8515 W: 0.8515 * 60 = 51.09 exactly, but in doubles w = 51.08999999992 (python3 float
//                arithmetic agrees), and truncation keeps 08 -> W 121°18'51.08"
//   12118.8513 W: 0.8513 * 60 = 51.078"                   -> W 121°18'51.07"
// Speed: RMC knots * 1.852 cut to 5 characters: 0.03 -> 0.05556 -> "0.055"; 0.00 -> "0".
// Time: RMC 202640 of 130415 at +8 h is 04:26:40 on 2015/04/14.

// Lines 15 to 17, with line 14's GSA using 20,16,09,03,07,10,23,19,27,30,05: all blue but 47.
// x = 100 cos el sin az, y = 100 cos el cos az.
const Sky kMt3339FirstCycle = {
    {"03", 6.924, -99.013, 19, kBlue},    // el 07 az 176: 100 * 0.99255 * 0.06976, * -0.99756
    {"05", -52.790, 84.482, 13, kBlue},   // el 05 az 328: 100 * 0.99619 * -0.52992, * 0.84805
    {"07", -49.081, 9.540, 44, kBlue},    // el 60 az 281: 100 * 0.5 * -0.98163, * 0.19081
    {"09", 3.489, 0.061, 31, kBlue},      // el 88 az 089: 100 * 0.03490 * 0.99985, * 0.01745
    {"10", -71.759, 5.018, 32, kBlue},    // el 44 az 274: 100 * 0.71934 * -0.99756, * 0.06976
    {"16", 60.396, 48.907, 29, kBlue},    // el 39 az 051: 100 * 0.77715 * 0.77715, * 0.62932
    {"19", 81.718, -53.068, 27, kBlue},   // el 13 az 123: 100 * 0.97437 * 0.83867, * -0.54464
    {"20", -72.537, 56.672, 30, kBlue},   // el 23 az 308: 100 * 0.92050 * -0.78801, * 0.61566
    {"23", 48.104, -31.239, 33, kBlue},   // el 55 az 123: 100 * 0.57358 * 0.83867, * -0.54464
    {"27", 91.924, -4.818, 34, kBlue},    // el 23 az 093: 100 * 0.92050 * 0.99863, * -0.05234
    {"30", -85.760, -12.053, 20, kBlue},  // el 30 az 262: 100 * 0.86603 * -0.99027, * -0.13917
    {"47", 0, 100, 0, kSilver},  // empty el, az and SNR read as 0: the north point, no bar height
};

// Lines 130 to 132, with line 129's GSA that no longer uses 05. 47 (first cycle) and 49 (second
// and third) are gone: each redraw empties what it drew.
const Sky kMt3339LastCycle = {
    {"03", 6.924, -99.013, 19, kBlue},    // el 07 az 176, as in the first cycle
    {"05", -52.790, 84.482, 0, kSilver},  // el 05 az 328, SNR empty, not used in the fix
    {"07", -49.081, 9.540, 44, kBlue},    // el 60 az 281
    {"09", 3.489, 0.061, 33, kBlue},      // el 88 az 089
    {"10", -71.759, 5.018, 31, kBlue},    // el 44 az 274
    {"16", 60.396, 48.907, 31, kBlue},    // el 39 az 051
    {"19", 81.718, -53.068, 25, kBlue},   // el 13 az 123
    {"20", -71.988, 56.243, 30, kBlue},   // el 24 az 308: 100 * 0.91355 * -0.78801, * 0.61566
    {"23", 48.730, -32.869, 38, kBlue},   // el 54 az 124: 100 * 0.58779 * 0.82904, * -0.55919
    {"27", 91.994, -3.213, 32, kBlue},    // el 23 az 092: 100 * 0.92050 * 0.99939, * -0.03490
    {"30", -85.760, -12.053, 29, kBlue},  // el 30 az 262
    {"46", 44.659, -66.210, 0, kSilver},  // el 37 az 146: 100 * 0.79864 * 0.55919, * -0.82904
};

// 138 lines of under 85 characters: the memo reaches 51 lines (about 3600 characters) long before
// 5000 characters, so it is cleared before lines 52 and 103 and shows 103 to 138.
// clang-format off
const Checkpoint kMt3339[] = {
    {"first GGA alone: no RMC or GSA yet", 1, 0h, 7, 1, nullptr,
     {"", "", "N 44°04'07.83\"", "W 121°18'51.08\"",
      "", "", "1127.7", "", "SBAS"}},
    {"first RMC; at +8 h the date moves past midnight", 3, 8h, 64, 1, nullptr,
     {"2015/04/14", "04:26:40", "N 44°04'07.83\"", "W 121°18'51.08\"",
      "0.055 km/h", "1.64", "1127.7", "3D", "SBAS"}},
    {"first GSV cycle drawn", 17, 0h, 7, 1, &kMt3339FirstCycle,
     {"2015/04/13", "20:26:42", "N 44°04'07.83\"", "W 121°18'51.08\"",
      "0 km/h", "1.33", "1127.7", "3D", "SBAS"}},
    {"whole log", 138, 0h, 333, 103, &kMt3339LastCycle,
     {"2015/04/13", "20:27:09", "N 44°04'07.78\"", "W 121°18'51.07\"",
      "0.055 km/h", "1.64", "1127.4", "3D", "SBAS"}},
    {"whole log in one write, +8 h", 138, 8h, kAtOnce, 103, &kMt3339LastCycle,
     {"2015/04/14", "04:27:09", "N 44°04'07.78\"", "W 121°18'51.07\"",
      "0.055 km/h", "1.64", "1127.4", "3D", "SBAS"}},
};
// clang-format on

TEST(RealLog, Mt3339) {
  const auto lines = ReceiverLines("mt3339.log");
  ASSERT_EQ(lines.size(), 138u);
  for (const Checkpoint& at : kMt3339) ExpectCheckpoint(lines, at);
}

// --- mtk-3301.log: MTK-3301 from power-up to its first fix, LF line ends ---
//
// Coordinates:
//   8960.000000 N (no fix yet): a = 89, 60 minutes / 60 = 1.0 exactly in doubles -> N 90°00'00.00"
//   00000.000000 E: "0" is shorter than three digits, so the sign is appended -> E 0°00'00.00"
//   5212.982135 N: 0.982135 * 60 = 58.9281"               -> N 52°12'58.92"
//   00653.101394 E: a = 6, 0.101394 * 60 = 6.08364"       -> E 6°53'06.08"
//   5212.981832 N: 0.981832 * 60 = 58.90992"              -> N 52°12'58.90"
//   00653.104686 E: 0.104686 * 60 = 6.28116"              -> E 6°53'06.28"
// Speed: RMC 0.000 knots -> "0 km/h", 0.039 -> 0.072228 -> "0.072 km/h"; VTG shows its km/h
// field as received ("0.000", "0.379"). GGA quality 0 or 1 is "NO Fix".
// Date: before the fix the receiver reports 050180; year 80 is above 38, so it reads as 2030.

// Lines 23 and 24 after line 22's GSA with no satellite used: all silver, and with empty
// elevation and azimuth all at the north point, x = 100 cos 0° sin 0° = 0, y = 100 cos 0° cos 0°.
const Sky kMtk3301FirstCycle = {
    {"07", 0, 100, 40, kSilver}, {"08", 0, 100, 49, kSilver}, {"10", 0, 100, 41, kSilver},
    {"21", 0, 100, 40, kSilver}, {"25", 0, 100, 43, kSilver}, {"28", 0, 100, 47, kSilver},
};

// Lines 30 to 32, again without position or use.
const Sky kMtk3301SecondCycle = {
    {"03", 0, 100, 38, kSilver}, {"05", 0, 100, 25, kSilver}, {"07", 0, 100, 44, kSilver},
    {"08", 0, 100, 50, kSilver}, {"10", 0, 100, 44, kSilver}, {"15", 0, 100, 45, kSilver},
    {"19", 0, 100, 39, kSilver}, {"21", 0, 100, 42, kSilver}, {"25", 0, 100, 45, kSilver},
    {"26", 0, 100, 48, kSilver}, {"27", 0, 100, 48, kSilver}, {"28", 0, 100, 52, kSilver},
};

// Lines 54 to 56 with line 53's GSA using 21, 28, 08; 05 of the second cycle is gone.
const Sky kMtk3301LastCycle = {
    {"03", 0, 100, 39, kSilver},
    {"07", 0, 100, 44, kSilver},
    {"08", 41.146, 19.186, 50, kBlue},  // el 63 az 065: 100 * 0.45399 * 0.90631, * 0.42262
    {"10", 0, 100, 44, kSilver},
    {"15", 0, 100, 45, kSilver},
    {"19", 0, 100, 39, kSilver},
    {"21", -62.631, 74.641, 42, kBlue},  // el 13 az 320: 100 * 0.97437 * -0.64279, * 0.76604
    {"25", 0, 100, 45, kSilver},
    {"26", 0, 100, 48, kSilver},
    {"27", 0, 100, 48, kSilver},
    {"28", 43.681, -60.122, 52, kBlue},  // el 42 az 144: 100 * 0.74314 * 0.58779, * -0.80902
};

// The three $POLYN lines fail the checksum and never reach the memo, so line 54 is the memo's
// 51st line (line 1, then 5 to 54; under 4500 characters) and it is cleared before line 55.
// clang-format off
const Checkpoint kMtk3301[] = {
    {"power-up: PMTK010, three $POLYN without checksum, first GGA", 5, 0h, 7, 1, nullptr,
     {"", "", "N 90°00'00.00\"", "E 0°00'00.00\"",
      "", "", "137.000", "", "NO Fix"}},
    {"RMC of 1980 before the fix; +8 h", 6, 8h, 64, 1, nullptr,
     {"2030/01/06", "07:59:46", "N 90°00'00.00\"", "E 0°00'00.00\"",
      "0 km/h", "", "137.000", "", "NO Fix"}},
    {"first PMTKCHN, then VTG", 8, 0h, 7, 1, nullptr,
     {"2030/01/05", "23:59:46", "N 90°00'00.00\"", "E 0°00'00.00\"",
      "0.000 km/h", "", "137.000", "", "NO Fix"}},
    {"first GSV cycle, nothing used", 24, 0h, 64, 1, &kMtk3301FirstCycle,
     {"2030/01/05", "23:59:49", "N 90°00'00.00\"", "E 0°00'00.00\"",
      "0.000 km/h", "", "137.000", "No Fix", "NO Fix"}},
    {"first valid RMC", 41, 0h, 333, 1, &kMtk3301SecondCycle,
     {"2008/08/23", "08:14:36", "N 52°12'58.92\"", "E 6°53'06.08\"",
      "0.072 km/h", "", "102.907", "No Fix", "NO Fix"}},
    {"whole log", 59, 0h, 333, 55, &kMtk3301LastCycle,
     {"2008/08/23", "08:14:39", "N 52°12'58.90\"", "E 6°53'06.28\"",
      "0.379 km/h", "3.05", "102.930", "2D", "NO Fix"}},
    {"whole log in one write, +8 h", 59, 8h, kAtOnce, 55, &kMtk3301LastCycle,
     {"2008/08/23", "16:14:39", "N 52°12'58.90\"", "E 6°53'06.28\"",
      "0.379 km/h", "3.05", "102.930", "2D", "NO Fix"}},
};
// clang-format on

TEST(RealLog, Mtk3301) {
  const auto lines = ReceiverLines("mtk-3301.log");
  ASSERT_EQ(lines.size(), 59u);
  for (const Checkpoint& at : kMtk3301) ExpectCheckpoint(lines, at);
}

// --- receivers of several systems: the sky after the whole log, in one write ---
//
// Each system's latest GSV cycle is drawn beside the others' (the replay takes far less than the
// 3 s after which a silent system drops out); labels, order and colours as the window shows them.
// The used set is the union of the GSA sentences of the fix before the last cycle completed.

void ExpectLastSky(const char* name, std::size_t lineCount, const Sky& sky) {
  SCOPED_TRACE(name);
  const auto lines = ReceiverLines(name);
  ASSERT_EQ(lines.size(), lineCount);
  const auto path = ReplayPrefix(lines, lines.size(), kAtOnce, 0h);
  ExpectSky(path->Ui(), &sky);
}

// GPS and GLONASS, two GNGSA per fix (GPS numbers, then GLONASS 65 and up). The last complete
// cycles: GPGSV 4 messages (13 satellites) of 203520 and the GLGSV of 203519, GLONASS 65-96 as
// R01-R32; lines 400 and 401, the GNGSA pair, use 11 12 06 21 05 17 04 19 and 87 78 88 77 71 86 79 65 81.
// The GLGSV of 203520 is cut off by the end of the log, so 203519's stays.
const Sky kTeseoLastSky = {
    {"04", 72.590, 67.691, 21, kBlue},      // el 7 az 47
    {"05", -27.644, -90.420, 43, kBlue},    // el 19 az 197
    {"06", 46.768, 42.110, 31, kBlue},      // el 51 az 48
    {"09", 94.940, 21.919, 22, kSilver},    // el 13 az 77
    {"11", -24.321, 8.852, 50, kBlue},      // el 75 az 290
    {"12", -51.472, 1.797, 50, kBlue},      // el 59 az 272
    {"17", 91.865, -29.849, 24, kBlue},     // el 15 az 108
    {"19", 76.758, -12.157, 26, kBlue},     // el 39 az 99
    {"21", 6.477, -74.032, 41, kBlue},      // el 42 az 175
    {"25", -67.638, 56.755, 25, kSilver},   // el 28 az 310
    {"44", -52.779, -65.177, 38, kSilver},  // el 33 az 219
    {"46", -70.826, -55.335, 40, kSilver},  // el 26 az 232
    {"48", -64.575, -60.217, 39, kSilver},  // el 28 az 227
    {"R01", 57.494, -79.134, 25, kBlue},    // el 12 az 144
    {"R07", 55.234, 76.023, 32, kBlue},     // el 20 az 36
    {"R08", 85.665, -2.991, 33, kSilver},   // el 31 az 92
    {"R13", -34.814, -82.018, 35, kBlue},   // el 27 az 203
    {"R14", -66.414, 8.155, 45, kBlue},     // el 48 az 277
    {"R15", -46.108, 83.181, 36, kBlue},    // el 18 az 331
    {"R17", -99.392, -3.471, 34, kBlue},    // el 6 az 268
    {"R22", 92.847, 35.640, 25, kBlue},     // el 6 az 69
    {"R23", 56.025, 52.244, 33, kBlue},     // el 40 az 47
    {"R24", -54.511, 34.063, 40, kBlue},    // el 50 az 302
};

// GPS, GLONASS and Galileo with NMEA 4.10 ids: GNGSA with system id 2 (GLONASS 68-85) and 3
// (Galileo by its own numbers 04-36), GSV with signal ids 1 and 7. GPGSV's 36 is SBAS (gpsd
// reads it as SBAS PRN 123 too) and is not used; gpsd's .chk marks the same satellites used.
const Sky kFurunoLastSky = {
    {"36", 38.458, -86.377, 51, kSilver},    // el 19 az 156
    {"R04", 54.166, 83.408, 32, kBlue},      // el 6 az 33
    {"R05", 48.063, 36.218, 37, kBlue},      // el 53 az 53
    {"R06", -7.503, -61.107, 23, kBlue},     // el 52 az 187
    {"R07", -40.519, -91.007, 17, kSilver},  // el 5 az 204
    {"R12", -91.577, 36.999, 18, kSilver},   // el 9 az 292
    {"R13", -33.457, 87.157, 0, kSilver},    // el 21 az 339
    {"R14", 55.231, 81.883, 29, kBlue},      // el 9 az 34
    {"R20", 64.094, -61.895, 41, kBlue},     // el 27 az 134
    {"R21", -8.023, -3.405, 36, kBlue},      // el 85 az 247
    {"R22", -61.974, 52.003, 0, kSilver},    // el 36 az 310
    {"E04", 67.638, 35.964, 34, kBlue},      // el 40 az 62
    {"E05", -8.555, -97.789, 41, kBlue},     // el 11 az 185
    {"E09", 41.988, -53.742, 50, kBlue},     // el 47 az 142
    {"E11", 77.838, -44.940, 44, kBlue},     // el 26 az 120
    {"E27", -43.177, 84.740, 0, kSilver},    // el 18 az 333
    {"E30", -94.943, 15.037, 0, kSilver},    // el 16 az 279
    {"E36", 12.460, -20.737, 44, kBlue},     // el 76 az 149
};

// GPS and BeiDou under the BD talker; BDGSA's field 18 holds a DOP (3.3, 1.2), not a system id,
// so the talker names the system. The last cycle is 074155's (GPGSV 5 messages, BDGSV 3), drawn
// with that fix's GPGSA 25 32 and BDGSA 02 03 04.
const Sky kBeidouLastSky = {
    {"01", 1.744, 99.924, 24, kSilver},     // el 2 az 1
    {"07", 0.000, 100.000, 23, kSilver},    // el 0 az 0
    {"08", 0.000, 100.000, 46, kSilver},    // el 0 az 0
    {"09", 94.322, -6.596, 0, kSilver},     // el 19 az 94
    {"10", -34.072, 93.612, 0, kSilver},    // el 5 az 340
    {"12", 0.000, 100.000, 44, kSilver},    // el 0 az 0
    {"14", -14.033, -34.733, 49, kSilver},  // el 68 az 202
    {"15", -65.616, 34.889, 0, kSilver},    // el 42 az 298
    {"18", -68.898, -68.898, 27, kSilver},  // el 13 az 225
    {"20", 0.000, 100.000, 29, kSilver},    // el 0 az 0
    {"22", -72.547, -63.064, 37, kSilver},  // el 16 az 229
    {"23", -71.026, 59.598, 0, kSilver},    // el 22 az 310
    {"25", 23.664, -5.030, 50, kBlue},      // el 76 az 102
    {"26", 0.000, 100.000, 24, kSilver},    // el 0 az 0
    {"27", 76.418, -5.344, 0, kSilver},     // el 40 az 94
    {"28", 0.000, 100.000, 24, kSilver},    // el 0 az 0
    {"29", 80.671, 14.224, 43, kSilver},    // el 35 az 80
    {"30", -64.597, -64.597, 0, kSilver},   // el 24 az 225
    {"31", 46.940, 0.819, 0, kSilver},      // el 62 az 89
    {"32", -84.864, 21.159, 47, kBlue},     // el 29 az 284
    {"C01", 56.928, -47.768, 45, kSilver},  // el 42 az 130
    {"C02", -72.631, -41.934, 35, kBlue},   // el 33 az 240
    {"C03", -22.553, -58.752, 37, kBlue},   // el 51 az 201
    {"C04", 68.700, -44.614, 42, kBlue},    // el 35 az 123
    {"C05", -96.018, -20.409, 0, kSilver},  // el 11 az 258
    {"C06", -57.218, 4.001, 0, kSilver},    // el 55 az 274
    {"C07", -28.178, 33.581, 0, kSilver},   // el 64 az 320
    {"C08", 39.465, -88.641, 0, kSilver},   // el 14 az 156
    {"C09", -62.915, 34.874, 0, kSilver},   // el 44 az 299
    {"C10", -26.382, 35.010, 0, kSilver},   // el 64 az 323
    {"C13", -60.967, 78.034, 0, kSilver},   // el 8 az 322
    {"C14", -62.369, 15.550, 0, kSilver},   // el 50 az 284
};

TEST(RealLog, SeveralSystems) {
  ExpectLastSky("st-teseo-liv3f.log", 406, kTeseoLastSky);
  ExpectLastSky("furuno_gl_ga.log", 306, kFurunoLastSky);
  ExpectLastSky("beidou-bd.log", 80, kBeidouLastSky);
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
