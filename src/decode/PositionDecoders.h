#pragma once

#include <string_view>

#include "decode/FieldTable.h"
#include "decode/HostSettings.h"
#include "decode/ReceiverState.h"

namespace quelmar::decode {

// None of these looks at a status or validity field: a sentence sent before the first fix, with
// empty coordinates, overwrites the texts too.
void DecodeGGA(const FieldTable& f, DisplayTexts& texts);
void DecodeGLL(const FieldTable& f, DisplayTexts& texts);
void DecodeRMC(const FieldTable& f, DisplayTexts& texts, const HostSettings& host);
void DecodeVTG(const FieldTable& f, DisplayTexts& texts);

// Sets the date and time texts from the RMC time and date; a time or date it cannot read leaves
// both as they were.
void UpdateDateTime(std::string_view time, std::string_view date, DisplayTexts& texts,
                    const HostSettings& host);

}  // namespace quelmar::decode
