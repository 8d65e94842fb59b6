#include "command/BandwidthEstimate.h"

#include <iterator>

#include "protocol/NmeaOutputs.h"

namespace quelmar::command {
namespace {

struct LoadRow {
  long long baud;
  float bits[8];  // one output of GLL, RMC, VTG, GSA, GSV, GGA, ZDA, MCHN
};

constexpr LoadRow kLoadTable[] = {
    {4800, {600.0f, 748.8f, 408.0f, 648.0f, 2582.4f, 758.4f, 499.2f, 2030.4f}},
    {9600, {604.8f, 748.8f, 412.8f, 652.8f, 2582.4f, 758.4f, 499.2f, 2025.6f}},
    {14400, {604.8f, 748.8f, 403.2f, 648.0f, 2577.6f, 763.2f, 504.0f, 2030.4f}},
    {19200, {595.2f, 748.8f, 403.2f, 652.8f, 2572.8f, 768.0f, 499.2f, 2035.2f}},
    {38400, {614.4f, 768.0f, 422.4f, 652.8f, 2572.8f, 768.0f, 499.2f, 2035.2f}},
    {57600, {576.0f, 748.8f, 403.2f, 633.6f, 2592.0f, 748.8f, 518.4f, 2016.0f}},
    {115200, {576.0f, 806.4f, 460.8f, 691.2f, 2534.4f, 806.4f, 460.8f, 2073.6f}},
};

}  // namespace

std::optional<float> LinkLoadPercent(long long baud, const bool (&sentenceOn)[8], float fixRateHz) {
  for (const LoadRow& row : kLoadTable) {
    if (row.baud != baud) continue;
    double bits = 0;
    for (int i = 0; i < 8; ++i) bits += sentenceOn[i] ? row.bits[i] : 0.0;
    return static_cast<float>(bits * 100 * fixRateHz / static_cast<double>(baud));
  }
  return std::nullopt;
}

std::string NoEstimateReason(long long baud) {
  std::string reason = baud > 0 ? "No estimate at " + std::to_string(baud) + " baud"
                                : "No estimate: the baud box holds no rate";
  reason += ". Figures are known for ";
  for (std::size_t i = 0; i < std::size(kLoadTable); ++i) {
    if (i > 0) reason += i + 1 == std::size(kLoadTable) ? " and " : ", ";
    reason += std::to_string(kLoadTable[i].baud);
  }
  return reason + " baud.";
}

std::optional<LinkLoad> EstimateLinkLoad(int fixEntry, const Rates& rateEntries,
                                         std::optional<std::int64_t> baud) {
  if (fixEntry < 0 || fixEntry > 4) return std::nullopt;
  const int fixRate = fixEntry + 1;
  bool on[8];
  for (std::size_t i = 0; i < protocol::kNmeaOutputs.size(); ++i)
    on[protocol::kNmeaOutputs[i].loadColumn] = rateEntries[i] != 0;
  LinkLoad load{fixRate, std::nullopt, !baud, baud.value_or(0), std::nullopt};
  if (baud) load.percent = LinkLoadPercent(*baud, on, static_cast<float>(fixRate));
  for (const LoadRow& row : kLoadTable) {  // by rising rate
    const auto percent = LinkLoadPercent(row.baud, on, static_cast<float>(fixRate));
    if (percent && *percent < 100.0f) {
      load.lowestFitting = row.baud;
      break;
    }
  }
  return load;
}

}  // namespace quelmar::command
