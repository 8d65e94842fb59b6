#include "decode/SatelliteDecoders.h"

#include <array>
#include <span>

#include "text/NumberText.h"

namespace quelmar::decode {
namespace {

constexpr std::size_t kUsedFields = 12;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// A satellite's number field as atol reads it. Nearly every one is empty or two digits, read in
// place: the general reading was a call for each of a GSA's twelve fields.
std::int64_t SatelliteNumber(std::string_view field) {
  const auto digit = [&](std::size_t i) { return static_cast<unsigned char>(field[i] - '0'); };
  if (field.size() == 2 && digit(0) < 10 && digit(1) < 10) return digit(0) * 10 + digit(1);
  if (field.empty()) return 0;
  return text::LeadingInteger(field);
}

}  // namespace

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

// $GNGSA,A,3,04,05,09,11,36,,,,,,,,1.5,1.3,1.0,3*39
//  1 selection (A automatic, M manual)  2 fix type (1 none, 2 2D, 3 3D)
//  3 to 14 numbers of the satellites used   15 PDOP  16 HDOP  17 VDOP
//  18 (NMEA 4.10 on) system id: 1 GPS, 2 GLONASS, 3 Galileo, 4 BeiDou, 5 QZSS, 6 NavIC
// A receiver sends one per system and fix; the first of a fix gives the mode and the PDOP.
// One of a system this program does not know is skipped whole.
void DecodeGSA(const FieldTable& f, DisplayTexts& texts, UsedSatellites& used) {
  const SystemNaming named = SystemOfId(f[18]).value_or(SystemOfTalker(f[0]));
  if (!named.known) return;
  std::array<SatelliteId, kUsedFields> satellites{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < kUsedFields; ++i) {
    if (auto id = IdentifySatellite(named.system, SatelliteNumber(f[3 + i])))
      satellites[count++] = *id;
  }
  if (used.Add(std::span(satellites.data(), count), named.system)) {
    texts.fixMode = FixModeText(f[2]);
    texts.pdop = f[15];
  }
}

// $GAGSV,2,1,07,36,76,149,45,09,47,142,50,04,40,062,35,11,26,120,44,7*73
//  1 messages in the cycle  2 this message's number  3 satellites in view
//  then for up to four satellites, from fields 4, 8, 12 and 16:
//  number, elevation in degrees, azimuth in degrees, SNR in dB-Hz (empty when not tracked)
//  (NMEA 4.10 on) last, after the blocks: the signal id, one hexadecimal digit
// One under a talker this program does not know completes no cycle: its satellites are skipped.
bool DecodeGSV(const FieldTable& f, SkyCycles& sky,
               const std::function<SkyCycles::Clock::time_point()>& monotonic) {
  const SystemNaming talker = SystemOfTalker(f[0]);
  if (!talker.known) return false;
  const auto total = text::LeadingInteger(f[1]);
  const auto number = text::LeadingInteger(f[2]);
  // The signal id is the field after whole blocks; it is never read as a block.
  const std::size_t last = f.LastField();
  const bool hasSignal = last > 3 && (last - 3) % 4 == 1;
  GsvSource source{talker.system};
  if (hasSignal && f[last].size() == 1 && IsHexDigit(f[last][0])) source.signal = f[last][0];

  std::array<GsvBlock, 4> blocks;
  std::size_t count = 0;
  for (std::size_t block = 4; block <= 16 && !(hasSignal && block >= last); block += 4) {
    const auto id = IdentifySatellite(source.talker, SatelliteNumber(f[block]));
    if (!id) continue;
    blocks[count++] = {*id, f[block], f[block + 1], f[block + 2], f[block + 3]};
  }
  sky.Add(source, std::span(blocks.data(), count));
  if (number != total) return false;
  sky.Complete(source, monotonic());
  return true;
}

}  // namespace quelmar::decode
