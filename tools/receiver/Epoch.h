#pragma once

#include <string>
#include <vector>

#include "Settings.h"
#include "Snapshot.h"

namespace quelmar::receiver {

enum class Talker { GP, GN };

struct EpochFormat {
  Talker talker = Talker::GP;
  bool nmea410 = false;  // GSA ends with its system id, each GSV with its signal id (1)
};

// The sentences of fix number `fixIndex` (counted from the last start) that the rates ask for, in
// the order MTK receivers send them: GGA, GLL, GSA, GSV, RMC, PMTKCHN, VTG, ZDA. With the GN
// talker the position sentences say GN, GSA comes once for GPS and once for GLONASS, and GSV
// cycles come as GPGSV and GLGSV; Galileo and BeiDou satellites in view add a GSA each and their
// GAGSV and GBGSV cycles.
std::vector<std::string> EpochSentences(const FixSnapshot& fix, const OutputRates& rates,
                                        long fixIndex, EpochFormat format);

}  // namespace quelmar::receiver
