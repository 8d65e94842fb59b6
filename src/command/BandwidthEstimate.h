#pragma once

#include <optional>
#include <string_view>

#include "ui/Ui.h"

namespace quelmar::command {

// The share of the link's capacity, in per cent, that the chosen sentences would take at the
// chosen baud rate and fix rate; nothing for a baud rate the load table does not know.
// `sentenceOn` in the order GLL, RMC, VTG, GSA, GSV, GGA, ZDA, MCHN.
std::optional<float> LinkLoadPercent(long long baud, const bool (&sentenceOn)[8], float fixRateHz);

// Recomputes the Data-bandwidth display from the window's settings: lbFix, lbRS ("%.1f" with a
// point in every locale) and the colour of lbRS and Label40 (red above 100 %). A fix rate with
// no entry selected leaves the whole display as it was; a baud rate outside the table leaves the
// estimate and its colour, while lbFix still follows the fix rate.
void UpdateBandwidthEstimate(ui::Ui& ui);

}  // namespace quelmar::command
