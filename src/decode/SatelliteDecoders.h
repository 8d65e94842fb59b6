#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "decode/FieldTable.h"
#include "decode/ReceiverState.h"

namespace quelmar::decode {

// "2D", "3D" or "No Fix" from GSA's fix-type field.
std::string_view FixModeText(std::string_view fixType);

void DecodeGSA(const FieldTable& f, DisplayTexts& texts, UsedSatellites& used);
// Adds the message's satellites to its source's cycle; the last message of a cycle (its number
// equals the count of messages) completes it and returns true: the sky shown has changed. The
// clock is read only when a cycle completes.
bool DecodeGSV(const FieldTable& f, SkyCycles& sky,
               const std::function<SkyCycles::Clock::time_point()>& monotonic);

}  // namespace quelmar::decode
