#include "decode/SatelliteDecoders.h"

#include "text/NumberText.h"

namespace quelmar::decode {

std::string_view FixModeText(std::string_view fixType) {
  switch (text::LeadingInteger(fixType)) {
    case 2:
      return "2D";
    case 3:
      return "3D";
    default:
      return "No Fix";
  }
}

// $GPGSA,A,3,20,16,09,03,07,10,23,19,27,30,,,1.64,0.98,1.31*05
//  1 selection (A automatic, M manual)  2 fix type (1 none, 2 2D, 3 3D)
//  3 to 14 PRNs of the satellites used   15 PDOP  16 HDOP  17 VDOP
void DecodeGSA(const FieldTable& f, DisplayTexts& texts) {
  texts.fixMode = FixModeText(f[2]);
  texts.pdop = f[15];
  for (std::size_t i = 0; i < kUsedSlots; ++i) texts.usedPrn[i] = f[3 + i];
}

// $GPGSV,3,1,12,09,88,089,31,07,60,281,44,23,55,123,33,10,44,274,32*78
//  1 messages in the cycle  2 this message's number  3 satellites in view
//  then for up to four satellites, from fields 4, 8, 12 and 16:
//  PRN, elevation in degrees, azimuth in degrees, SNR in dB-Hz (empty when not tracked)
bool DecodeGSV(const FieldTable& f, SatelliteTable& cycle) {
  const auto total = text::LeadingInteger(f[1]);
  const auto number = text::LeadingInteger(f[2]);
  for (std::size_t block = 4; block <= 16; block += 4) {
    const auto prn = text::LeadingInteger(f[block]);
    // PRNs past the tables (64 and up) are skipped.
    if (prn <= 0 || prn >= static_cast<std::int64_t>(kSatelliteSlots)) continue;
    const auto p = static_cast<std::size_t>(prn);
    cycle.prn[p] = f[block];
    cycle.elevation[p] = f[block + 1];
    cycle.azimuth[p] = f[block + 2];
    cycle.snr[p] = f[block + 3];
  }
  return number == total;
}

}  // namespace quelmar::decode
