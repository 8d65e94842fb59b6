#include "view/SkyView.h"

#include <cmath>
#include <utility>

#include "text/NumberText.h"

namespace quelmar::view {

using text::LeadingInteger;
using ui::Control;

ui::Colour SatColour(std::string_view prn, const decode::DisplayTexts& texts) {
  for (std::size_t i = 0; i < decode::kUsedSlots; ++i) {
    if (texts.usedPrn[i] == prn) return ui::kBlue;
  }
  return ui::kSilver;
}

void DrawSky(ui::Ui& ui, const decode::SatelliteTable& cycle, const decode::DisplayTexts& texts) {
  ui.SeriesClear(Control::SkySeries);
  ui.SeriesClear(Control::SignalSeries);
  // The anchors make the plot span -150 to 150 both ways, so it matches the sky picture.
  for (const auto& [x, y] : {std::pair{150, 150}, {150, -150}, {-150, 150}, {-150, -150}}) {
    ui.AddBubble(Control::SkySeries, x, y, 1, "", std::nullopt);
  }
  constexpr double kPi = 3.141592653589793;
  for (std::size_t i = 0; i < decode::kSatelliteSlots; ++i) {
    if (LeadingInteger(cycle.prn[i]) == 0) continue;
    const auto snr = LeadingInteger(cycle.snr[i]);
    const ui::Colour colour = SatColour(cycle.prn[i], texts);
    ui.AddBar(Control::SignalSeries, static_cast<double>(snr), cycle.prn[i], colour);
    const double e = static_cast<double>(LeadingInteger(cycle.elevation[i])) * kPi / 180;
    const double a = static_cast<double>(LeadingInteger(cycle.azimuth[i])) * kPi / 180;
    ui.AddBubble(Control::SkySeries, 100 * std::cos(e) * std::sin(a),
                 100 * std::cos(e) * std::cos(a), 20, cycle.prn[i], colour);
  }
}

}  // namespace quelmar::view
