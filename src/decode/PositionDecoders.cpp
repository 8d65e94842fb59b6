#include "decode/PositionDecoders.h"

#include <cstdint>
#include <cstring>

#include "decode/Coordinates.h"
#include "decode/DateTime.h"
#include "decode/Speed.h"

namespace quelmar::decode {
namespace {

// The pair of fields a coordinate text is made from, "value,hemisphere": no field holds a comma,
// so no two pairs give the same key. Adjacent fields of the sentence are that key already, and
// are compared and kept in one piece: building it cost more than the compare.
std::string_view CoordinateKey(std::string_view value, std::string_view hemisphere,
                               std::string& scratch) {
  if (value.data() != nullptr && hemisphere.data() == value.data() + value.size() + 1 &&
      value.data()[value.size()] == ',')
    return {value.data(), value.size() + 1 + hemisphere.size()};
  scratch.assign(value).append(1, ',').append(hemisphere);
  return scratch;
}

// Whether a coordinate's key is the one its text was made from. Keys of 8 to 16 bytes, as every
// receiver's are, are compared in two overlapping words: the library compare's call cost more.
bool SameKey(std::string_view kept, std::string_view key) {
  if (kept.size() != key.size()) return false;
  if (key.size() < sizeof(std::uint64_t) || key.size() > 2 * sizeof(std::uint64_t))
    return kept == key;
  const auto word = [](const char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  const std::size_t last = key.size() - sizeof(std::uint64_t);
  return ((word(kept.data()) ^ word(key.data())) |
          (word(kept.data() + last) ^ word(key.data() + last))) == 0;
}

// The text of one coordinate and its degrees, made from the same fields.
struct CoordinateReading {
  void (*format)(std::string_view, std::string_view, std::string&);
  std::optional<double> (*degrees)(std::string_view, std::string_view);
};
constexpr CoordinateReading kLatitude{FormatLatitude, LatitudeDegrees};
constexpr CoordinateReading kLongitude{FormatLongitude, LongitudeDegrees};

// GGA and RMC of one fix carry the same coordinates, and a receiver at rest the same ones fix
// after fix: a text and its degrees are made again only when the fields differ from those they
// were made from.
void ShowCoordinate(const CoordinateReading& reading, std::string_view value,
                    std::string_view hemisphere, std::string& fields, std::string& text,
                    std::optional<double>& degrees) {
  std::string scratch;
  const std::string_view key = CoordinateKey(value, hemisphere, scratch);
  if (SameKey(fields, key)) return;
  reading.format(value, hemisphere, text);
  degrees = reading.degrees(value, hemisphere);
  fields.assign(key);
}

void ShowCoordinates(const FieldTable& f, std::size_t latitude, DisplayTexts& texts) {
  ShowCoordinate(kLatitude, f[latitude], f[latitude + 1], texts.latitudeFields, texts.latitude,
                 texts.latitudeDegrees);
  ShowCoordinate(kLongitude, f[latitude + 2], f[latitude + 3], texts.longitudeFields,
                 texts.longitude, texts.longitudeDegrees);
}

}  // namespace

// $GPGGA,202640.000,4404.1306,N,12118.8515,W,2,10,0.98,1127.7,M,-19.6,M,0000,0000*6C
//  1 UTC time   2 latitude  3 N/S  4 longitude  5 E/W  6 fix quality (2: differential, SBAS)
//  7 satellites used   8 HDOP   9 altitude  10 its unit   11 geoid separation  12 its unit
// 13 age of differential data  14 differential station
void DecodeGGA(const FieldTable& f, DisplayTexts& texts) {
  ShowCoordinates(f, 2, texts);
  texts.altitude = f[9];
  texts.sbas = f[6] == "2" ? "SBAS" : "NO Fix";
}

// $GPGLL,4916.45,N,12311.12,W,225444,A*31
//  1 latitude  2 N/S  3 longitude  4 E/W  5 UTC time  6 status (A valid)  7 mode (NMEA 2.3)
void DecodeGLL(const FieldTable& f, DisplayTexts& texts) {
  ShowCoordinates(f, 1, texts);
}

// $GPRMC,202640.000,A,4404.1306,N,12118.8515,W,0.03,225.97,130415,,,D*73
//  1 UTC time hhmmss.sss  2 status (A valid)  3 latitude  4 N/S  5 longitude  6 E/W
//  7 speed in knots  8 course  9 UTC date ddmmyy  10 magnetic variation  11 its E/W  12 mode
void DecodeRMC(const FieldTable& f, DisplayTexts& texts, const HostSettings& host) {
  ShowCoordinates(f, 3, texts);
  texts.speed = FormatSpeed(f[7], 'N', host.decimalSeparator);
  UpdateDateTime(f[1], f[9], texts, host);
}

// $GPVTG,89.68,T,,M,0.00,N,0.0,K*5F
//  1 course true  2 T  3 course magnetic  4 M  5 speed in knots  6 N  7 speed in km/h  8 K
//  9 mode (NMEA 2.3)
void DecodeVTG(const FieldTable& f, DisplayTexts& texts) {
  texts.speed = FormatSpeed(f[7], 'K');
}

void UpdateDateTime(std::string_view time, std::string_view date, DisplayTexts& texts,
                    const HostSettings& host) {
  LocalStandardDateTime(time, date, host.standardOffset, texts.date, texts.dateDay, texts.time);
}

}  // namespace quelmar::decode
