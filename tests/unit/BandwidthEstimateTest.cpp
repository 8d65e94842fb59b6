#include <gtest/gtest.h>

#include "FakeUi.h"
#include "command/BandwidthEstimate.h"

namespace quelmar::command {
namespace {

using ui::Control;

constexpr Control kBoxes[8] = {Control::cbGLL, Control::cbRMC, Control::cbVTG, Control::cbGSA,
                               Control::cbGSV, Control::cbGGA, Control::cbZDA, Control::cbMCHN};

struct Case {
  const char* legend;
  const char* baud;
  int fixIndex;
  std::array<int, 8> rates;  // GLL RMC VTG GSA GSV GGA ZDA MCHN
  const char* shown;
  ui::Colour colour;
};

TEST(BandwidthEstimate, WorkedValues) {
  const Case cases[] = {
      {"nothing on", "4800", 4, {0, 0, 0, 0, 0, 0, 0, 0}, "0.0", ui::kBlack},
      {"4800 baud, 1 Hz", "4800", 0, {0, 1, 0, 1, 1, 1, 0, 0}, "98.7", ui::kBlack},
      {"the same at 2 Hz", "4800", 1, {0, 1, 0, 1, 1, 1, 0, 0}, "197.4", ui::kRed},
      {"exactly 100 stays black", "9600", 4, {0, 1, 1, 0, 0, 1, 0, 0}, "100.0", ui::kBlack},
      {"115200, 5 Hz, all on", "115200", 4, {1, 1, 1, 1, 1, 1, 1, 1}, "36.5", ui::kBlack},
      {"rate 5 counts as rate 1", "4800", 0, {0, 5, 0, 3, 2, 4, 0, 0}, "98.7", ui::kBlack},
      {"no entry selected counts as on", "4800", 0, {0, -1, 0, 1, 1, 1, 0, 0}, "98.7", ui::kBlack},
      {"a typed 57600", "57600", 0, {1, 0, 0, 0, 0, 0, 0, 0}, "1.0", ui::kBlack},
  };
  for (const auto& c : cases) {
    testing::FakeUi ui;
    ui.SetText(Control::ComboBox2, c.baud);
    ui.SetSelectedIndex(Control::cbFix, c.fixIndex);
    for (int i = 0; i < 8; ++i)
      ui.SetSelectedIndex(kBoxes[i], c.rates[static_cast<std::size_t>(i)]);
    UpdateBandwidthEstimate(ui);
    EXPECT_EQ(ui.Text(Control::lbRS), c.shown) << c.legend;
    EXPECT_EQ(ui.Text(Control::lbFix), std::to_string(c.fixIndex + 1)) << c.legend;
    EXPECT_EQ(ui.FontColour(Control::lbRS), c.colour) << c.legend;
    EXPECT_EQ(ui.FontColour(Control::Label40), c.colour) << c.legend;
  }
}

// A baud rate outside the table keeps the estimate and its colour; the fix rate is shown all the
// same. A fix rate with no entry keeps the whole display.
TEST(BandwidthEstimate, SettingsOutsideTheTableKeepThePreviousEstimate) {
  testing::FakeUi ui;
  for (Control box : {Control::cbRMC, Control::cbGSA, Control::cbGSV, Control::cbGGA})
    ui.SetSelectedIndex(box, 1);
  ui.SetText(Control::ComboBox2, "4800");
  ui.SetSelectedIndex(Control::cbFix, 1);
  UpdateBandwidthEstimate(ui);
  ASSERT_EQ(ui.Text(Control::lbRS), "197.4");
  for (const char* baud : {"250000", "abc", ""}) {
    ui.SetText(Control::ComboBox2, baud);
    ui.SetSelectedIndex(Control::cbFix, 2);
    UpdateBandwidthEstimate(ui);
    EXPECT_EQ(ui.Text(Control::lbRS), "197.4") << baud;
    EXPECT_EQ(ui.FontColour(Control::lbRS), ui::kRed) << baud;
    EXPECT_EQ(ui.FontColour(Control::Label40), ui::kRed) << baud;
    EXPECT_EQ(ui.Text(Control::lbFix), "3") << baud;
    ui.SetSelectedIndex(Control::cbFix, 1);
  }
  ui.SetText(Control::ComboBox2, "4800");
  ui.SetText(Control::cbFix, "7");
  UpdateBandwidthEstimate(ui);
  EXPECT_EQ(ui.Text(Control::lbRS), "197.4");
  EXPECT_EQ(ui.Text(Control::lbFix), "3");
}

TEST(BandwidthEstimate, FixRateScalesTheEstimate) {
  testing::FakeUi ui;
  ui.SetText(Control::ComboBox2, "38400");
  ui.SetSelectedIndex(Control::cbGSV, 1);
  UpdateBandwidthEstimate(ui);
  EXPECT_EQ(ui.Text(Control::lbRS), "6.7");
  ui.SetSelectedIndex(Control::cbFix, 2);
  UpdateBandwidthEstimate(ui);
  EXPECT_EQ(ui.Text(Control::lbFix), "3");
  EXPECT_EQ(ui.Text(Control::lbRS), "20.1");
}

}  // namespace
}  // namespace quelmar::command
