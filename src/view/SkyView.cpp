#include "view/SkyView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "text/NumberText.h"

namespace quelmar::view {

using text::LeadingInteger;
using ui::Control;

ui::Colour SatColour(decode::SatelliteId id, const decode::UsedSatellites& used) {
  return used.Contains(id) ? ui::kBlue : ui::kSilver;
}

namespace {

char* PutNumber(char* out, std::string_view name, std::string_view field) {
  out = std::copy(name.begin(), name.end(), out);
  return std::to_chars(out, out + 20, LeadingInteger(field)).ptr;
}

}  // namespace

std::string SkyDescription(const decode::Sky& sky, const decode::UsedSatellites& used) {
  if (sky.empty()) return "No satellite in view";
  std::string description;
  description.reserve(sky.size() * 64);
  for (const decode::SkySatellite& satellite : sky) {
    if (!description.empty()) description += "; ";
    description += satellite.label;
    // The rest of a satellite's part at once: three names and numbers, at most 38 + 3 * 20.
    char part[112];
    char* out = PutNumber(part, ": elevation ", satellite.elevation);
    out = PutNumber(out, ", azimuth ", satellite.azimuth);
    out = PutNumber(out, ", SNR ", satellite.snr);
    const std::string_view usage = used.Contains(satellite.id) ? ", used" : ", not used";
    out = std::copy(usage.begin(), usage.end(), out);
    description.append(part, out);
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
