#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "command/CommandBodies.h"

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
  // The lowest rate of the table at which the chosen output takes under 100 %; nothing when none.
  std::optional<long long> lowestFitting;
};

// Why there is no estimate at a baud rate outside the table, naming the rates it has.
std::string NoEstimateReason(long long baud);

// The estimate for the chosen entries: each output's rate entry (any entry but "0" counts as on,
// and so does -1, none selected), the fix-rate entry and the baud rate, none for "Auto". Nothing
// for a fix rate with no entry selected.
std::optional<LinkLoad> EstimateLinkLoad(int fixEntry, const Rates& rateEntries,
                                         std::optional<std::int64_t> baud);

}  // namespace quelmar::command
