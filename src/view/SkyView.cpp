#include "view/SkyView.h"

#include <cmath>
#include <utility>

#include "text/NumberText.h"

namespace quelmar::view {

using text::LeadingInteger;
using ui::Control;

ui::Colour SatColour(decode::SatelliteId id, const decode::UsedSatellites& used) {
  return used.Contains(id) ? ui::kBlue : ui::kSilver;
}

std::string SkyDescription(const decode::Sky& sky, const decode::UsedSatellites& used) {
  if (sky.empty()) return "No satellite in view";
  std::string description;
  for (const decode::SkySatellite& satellite : sky) {
    if (!description.empty()) description += "; ";
    description += satellite.label + ": elevation " +
                   std::to_string(LeadingInteger(satellite.elevation)) + ", azimuth " +
                   std::to_string(LeadingInteger(satellite.azimuth)) + ", SNR " +
                   std::to_string(LeadingInteger(satellite.snr)) +
                   (used.Contains(satellite.id) ? ", used" : ", not used");
  }
  return description;
}

void DrawSky(ui::Ui& ui, const decode::Sky& sky, const decode::UsedSatellites& used) {
  ui.SeriesClear(Control::SkySeries);
  ui.SeriesClear(Control::SignalSeries);
  // The anchors make the plot span -150 to 150 both ways, so it matches the sky picture.
  for (const auto& [x, y] : {std::pair{150, 150}, {150, -150}, {-150, 150}, {-150, -150}}) {
    ui.AddBubble(Control::SkySeries, x, y, 1, "", std::nullopt);
  }
  constexpr double kPi = 3.141592653589793;
  for (const decode::SkySatellite& satellite : sky) {
    const auto snr = LeadingInteger(satellite.snr);
    const ui::Colour colour = SatColour(satellite.id, used);
    ui.AddBar(Control::SignalSeries, static_cast<double>(snr), satellite.label, colour);
    const double e = static_cast<double>(LeadingInteger(satellite.elevation)) * kPi / 180;
    const double a = static_cast<double>(LeadingInteger(satellite.azimuth)) * kPi / 180;
    ui.AddBubble(Control::SkySeries, 100 * std::cos(e) * std::sin(a),
                 100 * std::cos(e) * std::cos(a), 20, satellite.label, colour);
  }
  const std::string description = SkyDescription(sky, used);
  ui.SetAccessibleDescription(Control::SkyChart, description);
  ui.SetAccessibleDescription(Control::SignalChart, description);
}

}  // namespace quelmar::view
