#pragma once

#include <string>
#include <string_view>

#include "decode/FieldTable.h"
#include "decode/ReceiverState.h"
#include "ui/Ui.h"

namespace quelmar::decode {

// "2D", "3D" or "No Fix" from GSA's fix-type field.
std::string_view FixModeText(std::string_view fixType);

void DecodeGSA(const FieldTable& f, DisplayTexts& info);
void DecodeGSV(const FieldTable& f, ReceiverState& state);

// Blue for a PRN text equal to one of the used PRNs (compared as text, so 7 is not 07), silver
// grey otherwise.
ui::Colour SatColour(std::string_view prn, const DisplayTexts& info);

// Rebuilds the sky plot and the signal bars from one GSV cycle, empties the
// drawn table entries and clears satTableComplete.
void RedrawSatellites(ReceiverState& state, ui::Ui& ui);

}  // namespace quelmar::decode
