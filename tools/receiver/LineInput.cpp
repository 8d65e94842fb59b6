#include "LineInput.h"

#include <algorithm>

namespace quelmar::receiver {

void LineInput::Received(std::string bytes, unsigned rate, double now) {
  if (pace_ && rate > 0) {
    lineFreeAt_ = std::max(lineFreeAt_, now) + static_cast<double>(bytes.size()) / (rate / 10.0);
  } else {
    lineFreeAt_ = now;
  }
  arriving_.push_back({std::move(bytes), lineFreeAt_});
}

std::string LineInput::Due(double now) {
  std::string due;
  while (!arriving_.empty() && arriving_.front().at <= now) {
    due += arriving_.front().bytes;
    arriving_.pop_front();
  }
  return due;
}

std::optional<double> LineInput::NextDueIn(double now) const {
  if (arriving_.empty()) return std::nullopt;
  return std::max(0.0, arriving_.front().at - now);
}

}  // namespace quelmar::receiver
