#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "protocol/NmeaOutputs.h"

#include "ui/Ui.h"

namespace quelmar::ui {

// Whether the link is on. The link button's caption is the one record of it: "On" while the
// link is off, "Off" while it is on.
bool LinkIsOn(const Ui& ui);

// The baud box's last entry: the rate is searched for when the link comes up.
inline constexpr std::string_view kAutoBaud = "Auto";
bool AutoBaudChosen(const Ui& ui);

// The baud rate in the baud box, as atol reads its text; 0 when it holds no number.
std::int64_t SelectedBaud(const Ui& ui);
// The rate the link-load estimate works at: none for "Auto".
std::optional<std::int64_t> EstimateBaud(const Ui& ui);

// Each rate box's selected entry (-1 for none), in the order of protocol::kNmeaOutputs.
std::array<int, protocol::kNmeaOutputs.size()> RateEntries(const Ui& ui);

}  // namespace quelmar::ui
