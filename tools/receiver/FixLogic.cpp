#include "FixLogic.h"

#include <algorithm>

namespace quelmar::receiver {

void FixLogic::Restart(StartType type, double now, bool assisted) {
  type_ = type;
  start_ = now;
  switch (type) {
    case StartType::Hot:
      searching_ = times_.hot;
      break;
    case StartType::Warm:
      searching_ = assisted ? std::min(times_.warm, times_.assisted) : times_.warm;
      break;
    case StartType::Cold:
    case StartType::FullCold:
      searching_ = assisted ? std::min(times_.cold, times_.assisted) : times_.cold;
      break;
  }
}

FixMode FixLogic::ModeAt(double now) const {
  const double since = now - start_;
  if (since < searching_) return FixMode::NoFix;
  if (since < searching_ + times_.twoD) return FixMode::Fix2D;
  return FixMode::Fix3D;
}

double FixLogic::AcquiredShare(double now) const {
  if (searching_ <= 0) return 1.0;
  // The last satellites come in just before the fix.
  return std::clamp((now - start_) / searching_ * 1.1, 0.0, 1.0);
}

bool FixLogic::SkyKnown(double now) const {
  const bool coldStart = type_ == StartType::Cold || type_ == StartType::FullCold;
  return !coldStart || ModeAt(now) != FixMode::NoFix;
}

}  // namespace quelmar::receiver
