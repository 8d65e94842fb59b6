#pragma once

#include <string_view>

#include "decode/ReceiverState.h"
#include "ui/Colour.h"
#include "ui/Ui.h"

namespace quelmar::view {

// Blue for a PRN text equal to one of the used PRNs (compared as text, so 7 is not 07), silver
// grey otherwise.
ui::Colour SatColour(std::string_view prn, const decode::DisplayTexts& texts);

// Rebuilds the sky plot and the signal bars from one GSV cycle: four anchor bubbles, then a bar
// and a bubble for each satellite in PRN order.
void DrawSky(ui::Ui& ui, const decode::SatelliteTable& cycle, const decode::DisplayTexts& texts);

}  // namespace quelmar::view
