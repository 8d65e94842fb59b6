#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <map>

#include <fcntl.h>

#include "HostLine.h"
#include "ReceivePath.h"
#include "ReceiverHarness.h"
#include "Sky.h"
#include "Snapshot.h"

namespace quelmar::testing {
namespace {

using ui::Control;

// The program's receive path on the receiver's line: the port opened as the program opens it,
// the receive thread, the dispatcher and a window that records what it is shown.
class ReceivePath : public ::testing::Test {
 protected:
  // The receiver garbles everything while the rates differ: the port is set to its rate.
  static std::shared_ptr<link::FdStream> LineAtItsRate(const std::string& device) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_TRUE(SetRawAtRate(fd, 115200));
    return std::make_shared<link::FdStream>(fd);
  }

  bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s) {
    return ui_.DrainUntil(condition, timeout);
  }
  // The UTC the window shows (the host's zone offset is 0 here).
  double ShownUtc() const {
    std::tm t{};
    std::sscanf((ui_.Text(Control::DateBox) + " " + ui_.Text(Control::TimeBox)).c_str(),
                "%d/%d/%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                &t.tm_sec);
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    return static_cast<double>(timegm(&t));
  }

  RunningReceiver receiver_;
  // Sentences are decoded on the test's thread, in WaitFor.
  testing::ReceivePath path_{session::Platform{}, LineAtItsRate(receiver_.Device()),
                             FakeUi::SyncMode::Queued};
  FakeUi& ui_ = path_.ui;
  session::Program& program_ = path_.program;
};

TEST_F(ReceivePath, DisplayTextsAfterAFix) {
  // GSA says 3D before the same fix's RMC has come with speed, date and time; an RMC from before
  // the fix may still be the last one shown.
  ASSERT_TRUE(WaitFor([&] {
    return ui_.Text(Control::FixModeBox) == "3D" && ui_.Text(Control::SpeedBox) == "18.00 km/h";
  }));
  EXPECT_TRUE(ui_.Text(Control::LatitudeBox).starts_with("N 47°22'"))
      << ui_.Text(Control::LatitudeBox);
  EXPECT_TRUE(ui_.Text(Control::LongitudeBox).starts_with("E 8°32'"))
      << ui_.Text(Control::LongitudeBox);
  EXPECT_EQ(ui_.Text(Control::AltitudeBox), "408.0");
  EXPECT_EQ(ui_.Text(Control::SbasBox), "NO Fix") << "no SBAS";
  const double pdop = std::stod(ui_.Text(Control::PdopBox));
  EXPECT_GT(pdop, 1);
  EXPECT_LT(pdop, 4);
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(ShownUtc(), now, 30) << "UTC from the host's clock (here four times as fast)";
  EXPECT_EQ(ui_.Text(Control::DateBox).size(), 10u);
  EXPECT_EQ(ui_.Text(Control::TimeBox).size(), 8u);
}

TEST_F(ReceivePath, SkyPlotAndSignalBarsShowTheReceiversConstellation) {
  // The sky is compared at the time shown, which the first RMC brings: wait for one of the fix.
  ASSERT_TRUE(WaitFor([&] {
    return ui_.Text(Control::FixModeBox) == "3D" && ui_.Text(Control::SpeedBox) == "18.00 km/h";
  }));
  ui_.SeriesClear(Control::SkySeries);  // drawn before the fix: wait for one drawn after it
  ASSERT_TRUE(WaitFor([&] { return ui_.Bubbles(Control::SkySeries).size() > 4; }, 8s));
  std::vector<receiver::SatelliteView> sky = receiver::SatellitesInView(ShownUtc(), {});
  receiver::MarkUsed(sky, receiver::FixMode::Fix3D);
  const auto bubbles = ui_.Bubbles(Control::SkySeries);
  const auto bars = ui_.Bars(Control::SignalSeries);
  ASSERT_EQ(bubbles.size(), sky.size() + 4) << "four anchors, then one per satellite";
  ASSERT_EQ(bars.size(), sky.size());
  constexpr double kDegree = 3.141592653589793 / 180;
  std::map<std::string, const receiver::SatelliteView*> byLabel;
  for (const auto& s : sky) byLabel[(s.prn < 10 ? "0" : "") + std::to_string(s.prn)] = &s;
  for (std::size_t i = 0; i < sky.size(); ++i) {
    const Bubble& bubble = bubbles[i + 4];
    ASSERT_TRUE(byLabel.contains(bubble.label)) << bubble.label;
    const receiver::SatelliteView& s = *byLabel[bubble.label];
    SCOPED_TRACE(bubble.label);
    const double el = *s.elevation * kDegree, az = *s.azimuth * kDegree;
    EXPECT_NEAR(bubble.x, 100 * std::cos(el) * std::sin(az), 2.5);
    EXPECT_NEAR(bubble.y, 100 * std::cos(el) * std::cos(az), 2.5);
    EXPECT_EQ(bars[i].label, bubble.label);
    EXPECT_NEAR(bars[i].value, s.snr.value_or(0), 2);
    const ui::Colour colour = s.used ? ui::kBlue : ui::kSilver;
    EXPECT_EQ(bubble.colour, colour);
    EXPECT_EQ(bars[i].colour, colour);
  }
}

}  // namespace
}  // namespace quelmar::testing
