#pragma once

#include <string_view>

#include "decode/FieldTable.h"
#include "decode/ReceiverState.h"

namespace quelmar::decode {

// "2D", "3D" or "No Fix" from GSA's fix-type field.
std::string_view FixModeText(std::string_view fixType);

void DecodeGSA(const FieldTable& f, DisplayTexts& texts);
// Adds the message's satellites to the cycle being gathered; true for the last message of a
// cycle (its number equals the count of messages).
bool DecodeGSV(const FieldTable& f, SatelliteTable& cycle);

}  // namespace quelmar::decode
