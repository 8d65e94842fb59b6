#pragma once

#include <array>
#include <string>

namespace quelmar::receiver {

// The nineteen sentence slots of PMTK314 and PMTK514, in their field order.
enum class Sentence {
  GLL,
  RMC,
  VTG,
  GGA,
  GSA,
  GSV,
  GRS,
  GST,
  Reserved9,
  Reserved10,
  Reserved11,
  Reserved12,
  Reserved13,
  Reserved14,
  Reserved15,
  Reserved16,
  Reserved17,
  ZDA,
  MCHN,
};
inline constexpr std::size_t kRateFields = 19;

// Output rate of each sentence: 0 off, k every k-th fix.
class OutputRates {
 public:
  static OutputRates Defaults();  // RMC, VTG, GGA, GSA 1, GSV 5, the others 0
  int Of(Sentence s) const { return rates_[static_cast<std::size_t>(s)]; }
  int& At(std::size_t field) { return rates_[field]; }
  bool DueAt(Sentence s, long fixIndex) const;
  // The PMTK514 fields: all nineteen, comma-separated.
  std::string Fields() const;

 private:
  std::array<int, kRateFields> rates_{};
};

inline constexpr int kDefaultFixInterval = 1000;  // milliseconds

// What PMTK commands set and queries report; PMTK104 restores it.
struct ReceiverSettings {
  OutputRates rates = OutputRates::Defaults();
  int fixInterval = kDefaultFixInterval;
  int dgpsMode = 0;  // 0 none, 1 RTCM, 2 SBAS (WAAS)
  bool sbas = false;
};

}  // namespace quelmar::receiver
