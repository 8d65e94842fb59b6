#include "command/BandwidthEstimate.h"

#include <charconv>
#include <string>

#include "decode/NumberText.h"

namespace quelmar::command {
namespace {

struct LoadRow {
  long long baud;
  float bits[8];  // one output of GLL, RMC, VTG, GSA, GSV, GGA, ZDA, MCHN
};

constexpr LoadRow kLoadTable[] = {
    {4800, {600.0f, 748.8f, 408.0f, 648.0f, 2582.4f, 758.4f, 499.2f, 2030.4f}},
    {9600, {604.8f, 748.8f, 412.8f, 652.8f, 2582.4f, 758.4f, 499.2f, 2025.6f}},
    {14400, {604.8f, 748.8f, 403.2f, 648.0f, 2577.6f, 763.2f, 504.0f, 2030.4f}},
    {19200, {595.2f, 748.8f, 403.2f, 652.8f, 2572.8f, 768.0f, 499.2f, 2035.2f}},
    {38400, {614.4f, 768.0f, 422.4f, 652.8f, 2572.8f, 768.0f, 499.2f, 2035.2f}},
    {57600, {576.0f, 748.8f, 403.2f, 633.6f, 2592.0f, 748.8f, 518.4f, 2016.0f}},
    {115200, {576.0f, 806.4f, 460.8f, 691.2f, 2534.4f, 806.4f, 460.8f, 2073.6f}},
};

constexpr ui::Control kRateBoxes[8] = {ui::Control::cbGLL, ui::Control::cbRMC, ui::Control::cbVTG,
                                       ui::Control::cbGSA, ui::Control::cbGSV, ui::Control::cbGGA,
                                       ui::Control::cbZDA, ui::Control::cbMCHN};

}  // namespace

std::optional<float> LinkLoadPercent(long long baud, const bool (&sentenceOn)[8], float fixRateHz) {
  for (const LoadRow& row : kLoadTable) {
    if (row.baud != baud) continue;
    double bits = 0;
    for (int i = 0; i < 8; ++i) bits += sentenceOn[i] ? row.bits[i] : 0.0;
    return static_cast<float>(bits * 100 * fixRateHz / static_cast<double>(baud));
  }
  return std::nullopt;
}

void UpdateBandwidthEstimate(ui::Ui& ui) {
  const int fixIndex = ui.SelectedIndex(ui::Control::cbFix);
  if (fixIndex < 0 || fixIndex > 4) return;
  const float fixRate = static_cast<float>(fixIndex + 1);
  bool on[8];
  // Any rate other than 0 counts as on, and so does a box with no entry selected.
  for (int i = 0; i < 8; ++i) on[i] = ui.SelectedIndex(kRateBoxes[i]) != 0;
  ui.SetText(ui::Control::lbFix, std::to_string(static_cast<int>(fixRate)));
  const auto percent =
      LinkLoadPercent(decode::LeadingInteger(ui.Text(ui::Control::ComboBox2)), on, fixRate);
  if (!percent) return;

  // "%.1f" as the C locale writes it: the window runs in the user's locale, whose decimal
  // separator may be a comma.
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(*percent),
                                 std::chars_format::fixed, 1)
                       .ptr;
  ui.SetText(ui::Control::lbRS, std::string_view(text, static_cast<std::size_t>(end - text)));
  const ui::Colour colour = *percent > 100.0f ? ui::kRed : ui::kBlack;
  ui.SetFontColour(ui::Control::lbRS, colour);
  ui.SetFontColour(ui::Control::Label40, colour);
}

}  // namespace quelmar::command
