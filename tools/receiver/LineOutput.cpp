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
  queue_.push_back({std::string(bytes), rate});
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
  if (queue_.empty()) return;
  // The credit carries over idle time (up to a burst), and so does a debt: a sentence sent just
  // before keeps the line busy for its length.
  if (pace_) {
    const unsigned rate = queue_.front().rate;
    credit_ = lastFlush_ ? credit_ + (now - *lastFlush_) * BytesPerSecond(rate) : Burst(rate);
    credit_ = std::min(credit_, Burst(rate));
    lastFlush_ = now;
  }
  while (!queue_.empty() && (!pace_ || credit_ >= 0)) {
    const Pending& front = queue_.front();
    Put(front.bytes, front.rate);
    queued_ -= front.bytes.size();
    if (pace_) credit_ -= static_cast<double>(front.bytes.size());
    queue_.pop_front();
  }
}

std::optional<double> LineOutput::NextFlushIn() const {
  if (queue_.empty()) return std::nullopt;
  if (!pace_ || credit_ >= 0) return 0.0;
  return -credit_ / BytesPerSecond(queue_.front().rate);
}

}  // namespace quelmar::receiver
