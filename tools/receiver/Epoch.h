#pragma once

#include <string>
#include <vector>

#include "Settings.h"
#include "Snapshot.h"

namespace quelmar::receiver {

enum class Talker { GP, GN };

// The sentences of fix number `fixIndex` (counted from the last start) that the rates ask for, in
// the order MTK receivers send them: GGA, GLL, GSA, GSV, RMC, PMTKCHN, VTG, ZDA. With the GN
// talker the position sentences say GN, GSA comes once for GPS and once for GLONASS, and GSV
// cycles come as GPGSV and GLGSV.
std::vector<std::string> EpochSentences(const FixSnapshot& fix, const OutputRates& rates,
                                        long fixIndex, Talker talker);

}  // namespace quelmar::receiver
