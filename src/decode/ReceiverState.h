#pragma once

#include <array>
#include <string>

namespace quelmar::decode {

inline constexpr std::size_t kSatelliteSlots = 64;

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
  // Entries 0 to 11: the PRNs used in the fix, as GSA gives them; the rest stay empty.
  std::array<std::string, kSatelliteSlots> usedPrn;
  // Indexed by PRN number (1 to 63), as GSV gives them; emptied by the redraw that draws them.
  std::array<std::string, kSatelliteSlots> satPrn;
  std::array<std::string, kSatelliteSlots> satElevation;
  std::array<std::string, kSatelliteSlots> satAzimuth;
  std::array<std::string, kSatelliteSlots> satSnr;
};

struct ReceiverState {
  DisplayTexts texts;
  // Set when the last GSV message of a cycle has been decoded; cleared by the redraw.
  bool satTableComplete = false;
};

}  // namespace quelmar::decode
