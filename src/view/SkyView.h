#pragma once

#include <string>

#include "decode/ReceiverState.h"
#include "ui/Colour.h"
#include "ui/Ui.h"

namespace quelmar::view {

// Blue for a satellite used in the latest fix (by system and number), silver grey otherwise.
ui::Colour SatColour(decode::SatelliteId id, const decode::UsedSatellites& used);

// What the charts tell assistive technology: each satellite drawn, in bar order,
// "<label>: elevation <e>, azimuth <a>, SNR <s>, used|not used", the entries separated by "; ".
std::string SkyDescription(const decode::Sky& sky, const decode::UsedSatellites& used);

// Rebuilds the sky plot and the signal bars: four anchor bubbles, then a bar and a bubble for
// each satellite in bar order; both charts describe what they show.
void DrawSky(ui::Ui& ui, const decode::Sky& sky, const decode::UsedSatellites& used);

}  // namespace quelmar::view
