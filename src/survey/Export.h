#pragma once

#include <span>
#include <string>

#include "survey/History.h"
#include "survey/Statistics.h"

namespace quelmar::survey {

// The fixes as CSV, one line each after a header: seconds from the first, the mode, latitude and
// longitude in degrees, altitude, metres east and north of the mean, PDOP and satellites used.
// Unknown values are left empty; numbers have a "." whatever the locale.
std::string FixesCsv(std::span<const Fix> fixes);
// The history samples as CSV: seconds from the first, used, in view, PDOP, mean SNR of the used.
std::string HistoryCsv(const History& history);

// A number with `decimals` places and a "." whatever the locale.
std::string Decimal(double value, int decimals);

}  // namespace quelmar::survey
