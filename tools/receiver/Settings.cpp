#include "Settings.h"

namespace quelmar::receiver {

OutputRates OutputRates::Defaults() {
  OutputRates defaults;
  for (Sentence s : {Sentence::RMC, Sentence::VTG, Sentence::GGA, Sentence::GSA}) {
    defaults.rates_[static_cast<std::size_t>(s)] = 1;
  }
  defaults.rates_[static_cast<std::size_t>(Sentence::GSV)] = 5;
  return defaults;
}

bool OutputRates::DueAt(Sentence s, long fixIndex) const {
  const int rate = Of(s);
  return rate > 0 && fixIndex % rate == 0;
}

std::string OutputRates::Fields() const {
  std::string fields;
  for (std::size_t i = 0; i < rates_.size(); ++i) {
    if (i > 0) fields += ',';
    fields += std::to_string(rates_[i]);
  }
  return fields;
}

}  // namespace quelmar::receiver
