#pragma once

#include <optional>
#include <string>

#include "ui/Ui.h"

namespace quelmar::command {

// The share of the link's capacity, in per cent, that the chosen sentences would take at the
// chosen baud rate and fix rate; nothing for a baud rate the load table does not know.
// `sentenceOn` by load-table column: GLL, RMC, VTG, GSA, GSV, GGA, ZDA, MCHN.
std::optional<float> LinkLoadPercent(long long baud, const bool (&sentenceOn)[8], float fixRateHz);

struct LinkLoad {
  int fixRateHz;
  std::optional<float> percent;  // nothing for a baud rate outside the table
  bool baudToBeFound = false;    // "Auto": no rate to estimate at until the search finds one
  long long baud = 0;            // as read from the baud box
};

// Why there is no estimate at a baud rate outside the table, naming the rates it has.
std::string NoEstimateReason(long long baud);

// The estimate for the window's settings: the rate boxes (any entry but "0" counts as on, and so
// does a box with none selected), the fix-rate box and the baud box. Nothing for a fix rate with
// no entry selected.
std::optional<LinkLoad> EstimateLinkLoad(const ui::Ui& ui);

}  // namespace quelmar::command
