#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "ui/Control.h"

namespace quelmar::protocol {

// An NMEA sentence whose output rate the receiver lets us set.
struct NmeaOutput {
  std::string_view sentence;
  // Its field in PMTK314, which sets the rates, and in the PMTK514 reply, which reports them
  // in the same layout.
  std::size_t field;
  ui::Control rateBox;     // the Setup view's box for its rate, entries "0" to "5"
  ui::Control indicator;   // the Status view's check box that shows it is output
  std::size_t loadColumn;  // its column of the link-load table
};

inline constexpr std::size_t kPmtk314Fields = 19;
inline constexpr int kHighestRate = 5;

// In the order of their fields.
inline constexpr std::array<NmeaOutput, 8> kNmeaOutputs = {{
    {"GLL", 1, ui::Control::GllRateBox, ui::Control::GllIndicator, 0},
    {"RMC", 2, ui::Control::RmcRateBox, ui::Control::RmcIndicator, 1},
    {"VTG", 3, ui::Control::VtgRateBox, ui::Control::VtgIndicator, 2},
    {"GGA", 4, ui::Control::GgaRateBox, ui::Control::GgaIndicator, 5},
    {"GSA", 5, ui::Control::GsaRateBox, ui::Control::GsaIndicator, 3},
    {"GSV", 6, ui::Control::GsvRateBox, ui::Control::GsvIndicator, 4},
    {"ZDA", 18, ui::Control::ZdaRateBox, ui::Control::ZdaIndicator, 6},
    {"MCHN", 19, ui::Control::MchnRateBox, ui::Control::MchnIndicator, 7},
}};

}  // namespace quelmar::protocol
