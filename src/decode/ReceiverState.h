#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "decode/SkyCycles.h"
#include "decode/UsedSatellites.h"

namespace quelmar::decode {

// What the decoders have learned from the receiver, as the exact texts the window shows.
struct DisplayTexts {
  std::string date;  // local standard date, "yyyy/mm/dd"
  // The local day (since 1970-01-01) `date` was made for; none at first.
  std::int64_t dateDay = std::numeric_limits<std::int64_t>::min();
  std::string time;      // local standard time, "hh:mm:ss"
  std::string latitude;  // hemisphere, degrees with degree sign, minutes, seconds
  std::string longitude;
  std::string altitude;  // GGA altitude as received
  std::string fixMode;   // "2D", "3D" or "No Fix", from the first GSA of a fix
  std::string speed;     // km/h, ending " km/h"
  std::string pdop;      // PDOP as received, from the first GSA of a fix
  std::string sbas;      // "SBAS" or "NO Fix", from GGA's fix quality
  // The fields, "value,hemisphere", that latitude and longitude were made from.
  std::string latitudeFields, longitudeFields;
  // Those fields as signed degrees (LatitudeDegrees, LongitudeDegrees), read with the texts for
  // the survey, which would read each GGA's again: nothing when they do not read.
  std::optional<double> latitudeDegrees, longitudeDegrees;
};

struct ReceiverState {
  DisplayTexts texts;
  UsedSatellites used;
  // The GSV cycles being gathered and the latest complete one of each source.
  SkyCycles sky;
};

}  // namespace quelmar::decode
