#pragma once

#include <string_view>

#include "ui/Ui.h"

namespace quelmar::view {

// The boxes a button's handler opens before it acts, or instead of acting.

// The fix-rate box holds no rate of its list.
void ShowNotAFixRate(ui::Ui& ui, std::string_view typed);
// Leaving 5 Hz while the link is on: true when the user goes on.
bool ConfirmLeavingFiveHertz(ui::Ui& ui);
// True when the user wants the receiver's EPO data erased.
bool ConfirmEraseEpo(ui::Ui& ui);
// Update with the link off.
void ShowNotConnected(ui::Ui& ui);
// The log file could not be opened; `reason` names the path and why.
void ShowLogOpenError(ui::Ui& ui, std::string_view reason);

}  // namespace quelmar::view
