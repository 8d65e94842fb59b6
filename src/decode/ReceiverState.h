#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace quelmar::decode {

inline constexpr std::size_t kSatelliteSlots = 64;
inline constexpr std::size_t kUsedSlots = 12;

// The satellites of one GSV cycle, indexed by PRN number (1 to 63), each field as GSV gives it.
struct SatelliteTable {
  std::array<std::string, kSatelliteSlots> prn;
  std::array<std::string, kSatelliteSlots> elevation;
  std::array<std::string, kSatelliteSlots> azimuth;
  std::array<std::string, kSatelliteSlots> snr;
};

// What the decoders have learned from the receiver, as the exact texts the window shows.
struct DisplayTexts {
  std::string date;      // local standard date, "yyyy/mm/dd"
  std::string time;      // local standard time, "hh:mm:ss"
  std::string latitude;  // hemisphere, degrees with degree sign, minutes, seconds
  std::string longitude;
  std::string altitude;  // GGA altitude as received
  std::string fixMode;   // "2D", "3D" or "No Fix"
  std::string speed;     // km/h, ending " km/h"
  std::string pdop;      // GSA PDOP as received
  std::string sbas;      // "SBAS" or "NO Fix", from GGA's fix quality
  // Entries 0 to 11: the PRNs used in the fix, as GSA gives them; the rest stay empty.
  std::array<std::string, kSatelliteSlots> usedPrn;
};

struct ReceiverState {
  DisplayTexts texts;
  // The GSV cycle being gathered; its last message hands it over whole and leaves this empty.
  SatelliteTable satellites;
};

}  // namespace quelmar::decode
