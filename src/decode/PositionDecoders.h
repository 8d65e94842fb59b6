#pragma once

#include "decode/FieldTable.h"
#include "decode/HostSettings.h"
#include "decode/ReceiverState.h"
#include "ui/Ui.h"

namespace quelmar::decode {

// None of these looks at a status or validity field: a sentence sent before the first fix, with
// empty coordinates, overwrites the texts too.
void DecodeGGA(const FieldTable& f, DisplayTexts& info, ui::Ui& ui);
void DecodeGLL(const FieldTable& f, DisplayTexts& info);
void DecodeRMC(const FieldTable& f, DisplayTexts& info, const HostSettings& host);
void DecodeVTG(const FieldTable& f, DisplayTexts& info);

// Sets date and time from the RMC time and date; a time or date it cannot read leaves
// both as they were.
void UpdateDateTime(std::string_view time, std::string_view date, DisplayTexts& info,
                    const HostSettings& host);

}  // namespace quelmar::decode
