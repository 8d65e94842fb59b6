#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "command/CommandBodies.h"
#include "link/PortWriter.h"
#include "protocol/StoredSentences.h"

namespace quelmar::command {

// The receiver's configuration as both faces send it: each job a list of whole sentences, each
// with the pause that follows it, worked out from plain values alone.
inline constexpr std::chrono::milliseconds kPause{5};

struct Step {
  std::string sentence;  // framed, CR LF included
  std::chrono::milliseconds pauseAfter{0};
  bool operator==(const Step&) const = default;
};
using Sequence = std::vector<Step>;

// A stored sentence alone: a restart, a query, the erase of the EPO data.
Sequence Just(protocol::Stored sentence);
// The receiver's own default output rates, then the query that reads them back.
Sequence RestoreDefaultOutput();
// PMTK314 with these rates, then the query that reads them back.
Sequence SetOutputRates(const Rates& rates);
// PMTK300 for the fix-rate entry 0 to 4 (1 to 5 Hz).
Sequence SetFixRate(int entry);
// PMTK301 with the mode (0 none, 1 RTCM, 2 SBAS), the query of the mode, then PMTK313, which
// searches for SBAS satellites in mode 2 only.
Sequence SetDgpsMode(int mode);

// PMTK251: the receiver's line rate, switched at once and unacknowledged; the pause lets the
// sentence leave before the port's own rate changes under it.
Sequence SetLineRate(std::int64_t baud);

// Writes each sentence in one write and waits out its pause.
void Send(link::PortWriter& port, const Sequence& sequence);

}  // namespace quelmar::command
