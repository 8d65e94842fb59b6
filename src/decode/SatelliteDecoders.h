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
// Adds the message's satellites to its source's cycle; for the last message of a cycle (its
// number equals the count of messages) gives the sky to draw, valid until the next completed
// cycle; nothing for the other messages. The clock is read only when a cycle completes.
const Sky* DecodeGSV(const FieldTable& f, SkyCycles& sky,
                     const std::function<SkyCycles::Clock::time_point()>& monotonic);

}  // namespace quelmar::decode
