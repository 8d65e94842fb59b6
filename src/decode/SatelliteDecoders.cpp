#include "decode/SatelliteDecoders.h"

#include <cmath>

#include "text/NumberText.h"

namespace quelmar::decode {

std::string_view FixModeText(std::string_view fixType) {
  switch (text::LeadingInteger(fixType)) {
    case 2:
      return "2D";
    case 3:
      return "3D";
    default:
      return "No Fix";
  }
}

// $GPGSA,A,3,20,16,09,03,07,10,23,19,27,30,,,1.64,0.98,1.31*05
void DecodeGSA(const FieldTable& f, DisplayTexts& info) {
  info.fixMode = FixModeText(f[2]);
  info.pdop = f[15];
  for (std::size_t i = 0; i < 12; ++i) info.usedPrn[i] = f[3 + i];
}

// $GPGSV,3,1,12,09,88,089,31,07,60,281,44,23,55,123,33,10,44,274,32*78
void DecodeGSV(const FieldTable& f, ReceiverState& state) {
  const auto total = text::LeadingInteger(f[1]);
  const auto number = text::LeadingInteger(f[2]);
  DisplayTexts& info = state.texts;
  for (std::size_t block = 4; block <= 16; block += 4) {
    const auto prn = text::LeadingInteger(f[block]);
    // PRNs past the tables (64 and up) are skipped.
    if (prn <= 0 || prn >= static_cast<std::int64_t>(kSatelliteSlots)) continue;
    const auto p = static_cast<std::size_t>(prn);
    info.satPrn[p] = f[block];
    info.satElevation[p] = f[block + 1];
    info.satAzimuth[p] = f[block + 2];
    info.satSnr[p] = f[block + 3];
  }
  if (number == total) state.satTableComplete = true;
}

ui::Colour SatColour(std::string_view prn, const DisplayTexts& info) {
  for (std::size_t i = 0; i < 12; ++i) {
    if (info.usedPrn[i] == prn) return ui::kBlue;
  }
  return ui::kSilver;
}

void RedrawSatellites(ReceiverState& state, ui::Ui& ui) {
  using ui::Control;
  ui.SeriesClear(Control::SkySeries);
  ui.SeriesClear(Control::SignalSeries);
  // The anchors make the plot span -150 to 150 both ways, so it matches the sky picture.
  for (const auto& [x, y] : {std::pair{150, 150}, {150, -150}, {-150, 150}, {-150, -150}}) {
    ui.AddBubble(Control::SkySeries, x, y, 1, "", std::nullopt);
  }
  constexpr double kPi = 3.141592653589793;
  DisplayTexts& info = state.texts;
  for (std::size_t i = 0; i < kSatelliteSlots; ++i) {
    if (text::LeadingInteger(info.satPrn[i]) == 0) continue;
    const auto snr = text::LeadingInteger(info.satSnr[i]);
    const ui::Colour colour = SatColour(info.satPrn[i], info);
    ui.AddBar(Control::SignalSeries, static_cast<double>(snr), info.satPrn[i], colour);
    const double e = static_cast<double>(text::LeadingInteger(info.satElevation[i])) * kPi / 180;
    const double a = static_cast<double>(text::LeadingInteger(info.satAzimuth[i])) * kPi / 180;
    ui.AddBubble(Control::SkySeries, 100 * std::cos(e) * std::sin(a),
                 100 * std::cos(e) * std::cos(a), 20, info.satPrn[i], colour);
    info.satPrn[i].clear();
    info.satElevation[i].clear();
    info.satAzimuth[i].clear();
    info.satSnr[i].clear();
  }
  state.satTableComplete = false;
}

}  // namespace quelmar::decode
