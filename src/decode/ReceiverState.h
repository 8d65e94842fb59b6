#pragma once

#include <array>
#include <string>

namespace quelmar::decode {

inline constexpr std::size_t kSatelliteSlots = 64;

// What the decoders have learned from the receiver, as the exact texts the window shows.
struct Display_SatInfo_st {
  std::string DateText;  // local standard date, "yyyy/mm/dd"
  std::string TimeText;  // local standard time, "hh:mm:ss"
  std::string LatText;   // hemisphere, degrees with degree sign, minutes, seconds
  std::string LonText;
  std::string HeightText;  // GGA altitude as received
  std::string ModeText;    // "2D", "3D" or "No Fix"
  std::string SpeedText;   // km/h, ending " km/h"
  std::string PdopText;    // GSA PDOP as received
  // Entries 0 to 11: the PRNs used in the fix, as GSA gives them; the rest stay empty.
  std::array<std::string, kSatelliteSlots> UsedPRN;
  // Indexed by PRN number (1 to 63), as GSV gives them; emptied by the redraw that draws them.
  std::array<std::string, kSatelliteSlots> SatPRN;
  std::array<std::string, kSatelliteSlots> SatElev;
  std::array<std::string, kSatelliteSlots> SatAzim;
  std::array<std::string, kSatelliteSlots> SatSNR;
};

struct ReceiverState {
  Display_SatInfo_st SatInfo;
  // Set when the last GSV message of a cycle has been decoded; cleared by the redraw.
  bool SatTableComplete = false;
};

}  // namespace quelmar::decode
