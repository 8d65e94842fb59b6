#include "LineOutput.h"

#include <algorithm>
#include <cmath>

#include "RateMismatch.h"

namespace quelmar::receiver {
namespace {

// Two seconds of line time, and never less than a few sentences' worth.
std::size_t TransmitBufferSize(unsigned rate) {
  return std::max<std::size_t>(4096, static_cast<std::size_t>(rate / 10.0 * 2));
}

}  // namespace

LineOutput::LineOutput(PtyDevice& device, bool pace) : device_(device), pace_(pace) {}

void LineOutput::Send(std::string_view bytes, unsigned rate) {
  if (!device_.HostConnected()) return;
  if (queued_ + bytes.size() > TransmitBufferSize(rate)) return;
  queue_.push_back({std::string(bytes), rate, std::nullopt});
  queued_ += bytes.size();
}

void LineOutput::Put(std::string_view bytes, unsigned rate) {
  const unsigned hostRate = device_.HostRate();
  if (hostRate == rate) {
    device_.Write(bytes);
  } else {
    device_.Write(GarbleForRate(bytes, rate, hostRate));
  }
}

void LineOutput::Flush(double now) {
  if (!device_.HostConnected()) {
    queue_.clear();
    queued_ = 0;
  }
  lastFlush_ = now;
  if (pace_) {
    // Each goes onto the line once the one before it has crossed, or now when the line is idle.
    for (Pending& pending : queue_) {
      if (pending.crossedAt) continue;
      lineFreeAt_ = std::max(lineFreeAt_, now) +
                    static_cast<double>(pending.bytes.size()) / BytesPerSecond(pending.rate);
      pending.crossedAt = lineFreeAt_;
    }
  }
  while (!queue_.empty() && (!pace_ || *queue_.front().crossedAt <= now)) {
    const Pending& front = queue_.front();
    Put(front.bytes, front.rate);
    queued_ -= front.bytes.size();
    queue_.pop_front();
  }
}

std::optional<double> LineOutput::NextFlushIn() const {
  if (queue_.empty()) return std::nullopt;
  const auto& crossedAt = queue_.front().crossedAt;
  if (!pace_ || !crossedAt) return 0.0;
  return std::max(0.0, *crossedAt - lastFlush_);
}

}  // namespace quelmar::receiver
