#include <gtest/gtest.h>

#include <array>
#include <tuple>

#include "FakeUi.h"
#include "session/Program.h"

namespace quelmar::command {
namespace {

using ui::Control;

constexpr Control kBoxes[8] = {Control::GllRateBox, Control::RmcRateBox, Control::VtgRateBox,
                               Control::GsaRateBox, Control::GsvRateBox, Control::GgaRateBox,
                               Control::ZdaRateBox, Control::MchnRateBox};

// The window's boxes and the load timer's handler, which works the estimate out on its tick.
struct Window {
  testing::FakeUi ui;
  session::Program program{ui, session::Platform{}};
};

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
    Window window;
    auto& ui = window.ui;
    ui.SetText(Control::BaudBox, c.baud);
    ui.SetSelectedIndex(Control::FixRateBox, c.fixIndex);
    for (int i = 0; i < 8; ++i)
      ui.SetSelectedIndex(kBoxes[i], c.rates[static_cast<std::size_t>(i)]);
    window.program.LoadTimerTick();
    EXPECT_EQ(ui.Text(Control::LoadPercent), c.shown) << c.legend;
    EXPECT_EQ(ui.Text(Control::LoadFixRate), std::to_string(c.fixIndex + 1)) << c.legend;
    EXPECT_EQ(ui.FontColour(Control::LoadPercent), c.colour) << c.legend;
    EXPECT_EQ(ui.FontColour(Control::LoadPercentUnit), c.colour) << c.legend;
  }
}

// A baud rate outside the table shows "--" in black with the reason in its tooltip, the fix rate
// all the same; back at a rate of the table the figure and the colour return and the tooltip
// goes. A fix rate with no entry keeps the whole display.
TEST(BandwidthEstimate, SettingsOutsideTheTableShowNoEstimate) {
  Window window;
  auto& ui = window.ui;
  for (Control box :
       {Control::RmcRateBox, Control::GsaRateBox, Control::GsvRateBox, Control::GgaRateBox})
    ui.SetSelectedIndex(box, 1);
  ui.SetText(Control::BaudBox, "4800");
  ui.SetSelectedIndex(Control::FixRateBox, 1);
  window.program.LoadTimerTick();
  ASSERT_EQ(ui.Text(Control::LoadPercent), "197.4");
  const std::string known =
      "Figures are known for 4800, 9600, 14400, 19200, 38400, 57600 and "
      "115200 baud.";
  const std::pair<const char*, std::string> outside[] = {
      {"250000", "No estimate at 250000 baud. " + known},
      {"4801", "No estimate at 4801 baud. " + known},
      {"abc", "No estimate: the baud box holds no rate. " + known},
      {"", "No estimate: the baud box holds no rate. " + known},
  };
  for (const auto& [baud, reason] : outside) {
    ui.SetText(Control::BaudBox, baud);
    ui.SetSelectedIndex(Control::FixRateBox, 2);
    window.program.LoadTimerTick();
    EXPECT_EQ(ui.Text(Control::LoadPercent), "--") << baud;
    EXPECT_EQ(ui.ToolTip(Control::LoadPercent), reason) << baud;
    EXPECT_EQ(ui.FontColour(Control::LoadPercent), ui::kBlack) << baud;
    EXPECT_EQ(ui.FontColour(Control::LoadPercentUnit), ui::kBlack) << baud;
    EXPECT_EQ(ui.Text(Control::LoadFixRate), "3") << baud;
    ui.SetSelectedIndex(Control::FixRateBox, 1);
  }
  ui.SetText(Control::BaudBox, "4800");
  window.program.LoadTimerTick();
  EXPECT_EQ(ui.Text(Control::LoadPercent), "197.4");
  EXPECT_EQ(ui.FontColour(Control::LoadPercentUnit), ui::kRed);
  EXPECT_EQ(ui.ToolTip(Control::LoadPercent), "");
  ui.SetText(Control::FixRateBox, "7");
  window.program.LoadTimerTick();
  EXPECT_EQ(ui.Text(Control::LoadPercent), "197.4");
  EXPECT_EQ(ui.Text(Control::LoadFixRate), "2");
}

// The context menu offers the lowest rate of the table at which the output takes under 100 %,
// lower or higher than the box's, none when the box holds it already; chosen only while on.
TEST(BandwidthEstimate, MenuOffersTheLowestRateThatFits) {
  const std::tuple<const char*, int, std::array<int, 8>, const char*> cases[] = {
      {"4800", 0, {0, 1, 0, 1, 1, 1, 0, 0}, ""},  // 98.7 % fits already
      {"4800", 1, {0, 1, 0, 1, 1, 1, 0, 0}, "Set the receiver to 9600 baud"},
      {"9600", 4, {0, 1, 1, 0, 0, 1, 0, 0}, "Set the receiver to 14400 baud"},  // 100.0 % does not
      {"115200", 4, {1, 1, 1, 1, 1, 1, 1, 1}, "Set the receiver to 57600 baud"},
      {"Auto", 0, {0, 0, 0, 0, 0, 0, 0, 0}, "Set the receiver to 4800 baud"},
  };
  for (const auto& [baud, fixIndex, rates, offered] : cases) {
    Window window;
    auto& ui = window.ui;
    ui.SetText(Control::BaudBox, baud);
    ui.SetSelectedIndex(Control::FixRateBox, fixIndex);
    for (int i = 0; i < 8; ++i) ui.SetSelectedIndex(kBoxes[i], rates[static_cast<std::size_t>(i)]);
    window.program.LoadTimerTick();
    EXPECT_EQ(ui.ContextAction(Control::LoadPercent).text, offered) << baud << " " << fixIndex;
    EXPECT_FALSE(ui.ContextAction(Control::LoadPercent).enabled) << baud << " " << fixIndex;
  }
}

TEST(BandwidthEstimate, FixRateScalesTheEstimate) {
  Window window;
  auto& ui = window.ui;
  ui.SetText(Control::BaudBox, "38400");
  ui.SetSelectedIndex(Control::GsvRateBox, 1);
  window.program.LoadTimerTick();
  EXPECT_EQ(ui.Text(Control::LoadPercent), "6.7");
  ui.SetSelectedIndex(Control::FixRateBox, 2);
  window.program.LoadTimerTick();
  EXPECT_EQ(ui.Text(Control::LoadFixRate), "3");
  EXPECT_EQ(ui.Text(Control::LoadPercent), "20.1");
}

}  // namespace
}  // namespace quelmar::command
