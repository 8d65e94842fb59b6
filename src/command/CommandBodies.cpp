#include "command/CommandBodies.h"

#include "protocol/FixRates.h"

namespace quelmar::command {

std::string OutputRatesBody(const Rates& rates) {
  std::array<int, protocol::kPmtk314Fields + 1> fields{};
  for (std::size_t i = 0; i < rates.size(); ++i) {
    const int rate = rates[i];
    fields[protocol::kNmeaOutputs[i].field] =
        rate >= 0 && rate <= protocol::kHighestRate ? rate : 0;
  }
  std::string body = "$PMTK314";
  for (std::size_t field = 1; field < fields.size(); ++field)
    (body += ',') += std::to_string(fields[field]);
  return body;
}

std::string FixRateBody(int entry) {
  const int interval = protocol::kFixIntervals.at(static_cast<std::size_t>(entry));
  return "$PMTK300," + std::to_string(interval) + ",0,0,0,0";
}

std::string DgpsModeBody(int mode) {
  return "$PMTK301," + std::to_string(mode);
}

std::string SbasSwitchBody(bool on) {
  return on ? "$PMTK313,1" : "$PMTK313,0";
}

std::string LineRateBody(std::int64_t baud) {
  return "$PMTK251," + std::to_string(baud);
}

}  // namespace quelmar::command
