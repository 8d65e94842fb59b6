#pragma once

#include <optional>
#include <string_view>

#include "ui/Ui.h"

namespace quelmar::command {

// The share of the link's capacity, in per cent, that the chosen sentences would take at the
// chosen baud rate and fix rate; nothing for a baud rate the load table does not know.
// `sentenceOn` in the order GLL, RMC, VTG, GSA, GSV, GGA, ZDA, MCHN.
std::optional<float> LinkLoadPercent(long long baud, const bool (&sentenceOn)[8], float fixRateHz);

// Recomputes the Data-bandwidth display from the window's settings: the fix rate, the per cent
// and the colour of the per cent and its sign (red above 100 %). Settings it cannot read (a baud
// rate outside the table, a fix rate with no entry selected) leave the display as it was.
void UpdateBandwidthEstimate(ui::Ui& ui);

}  // namespace quelmar::command
