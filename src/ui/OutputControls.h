#pragma once

#include <array>

#include "protocol/NmeaOutputs.h"
#include "ui/Control.h"

namespace quelmar::ui {

// The window's controls of an NMEA output whose rate can be set.
struct OutputControls {
  Control rateBox;    // the Setup view's box for its rate, entries "0" to "5"
  Control indicator;  // the Status view's check box that shows it is output
};

// In the order of protocol::kNmeaOutputs.
inline constexpr std::array<OutputControls, protocol::kNmeaOutputs.size()> kOutputControls = {{
    {Control::GllRateBox, Control::GllIndicator},
    {Control::RmcRateBox, Control::RmcIndicator},
    {Control::VtgRateBox, Control::VtgIndicator},
    {Control::GgaRateBox, Control::GgaIndicator},
    {Control::GsaRateBox, Control::GsaIndicator},
    {Control::GsvRateBox, Control::GsvIndicator},
    {Control::ZdaRateBox, Control::ZdaIndicator},
    {Control::MchnRateBox, Control::MchnIndicator},
}};

}  // namespace quelmar::ui
