#include "decode/PositionDecoders.h"

#include "decode/Coordinates.h"
#include "decode/DateTime.h"
#include "decode/Speed.h"

namespace quelmar::decode {

// $GPGGA,202640.000,4404.1306,N,12118.8515,W,2,10,0.98,1127.7,M,-19.6,M,0000,0000*6C
void DecodeGGA(const FieldTable& f, DisplayTexts& info, ui::Ui& ui) {
  info.latitude = FormatLatitude(f[2], f[3]);
  info.longitude = FormatLongitude(f[4], f[5]);
  info.altitude = f[9];
  ui.SetText(ui::Control::SbasBox, f[6] == "2" ? "SBAS" : "NO Fix");
}

// $GPGLL,4916.45,N,12311.12,W,225444,A*31
void DecodeGLL(const FieldTable& f, DisplayTexts& info) {
  info.latitude = FormatLatitude(f[1], f[2]);
  info.longitude = FormatLongitude(f[3], f[4]);
}

// $GPRMC,202640.000,A,4404.1306,N,12118.8515,W,0.03,225.97,130415,,,D*73
void DecodeRMC(const FieldTable& f, DisplayTexts& info, const HostSettings& host) {
  info.latitude = FormatLatitude(f[3], f[4]);
  info.longitude = FormatLongitude(f[5], f[6]);
  info.speed = FormatSpeed(f[7], 'N', host.decimalSeparator);
  UpdateDateTime(f[1], f[9], info, host);
}

// $GPVTG,89.68,T,,M,0.00,N,0.0,K*5F
void DecodeVTG(const FieldTable& f, DisplayTexts& info) {
  info.speed = FormatSpeed(f[7], 'K');
}

void UpdateDateTime(std::string_view time, std::string_view date, DisplayTexts& info,
                    const HostSettings& host) {
  if (auto local = LocalStandardDateTime(time, date, host.standardOffset)) {
    info.date = std::move(local->date);
    info.time = std::move(local->time);
  }
}

}  // namespace quelmar::decode
