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
  if (!queue_.empty() && queue_.back().rate == rate) {
    queue_.back().bytes.append(bytes);
  } else {
    queue_.push_back({std::string(bytes), rate});
  }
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
  if (queue_.empty()) {
    lastFlush_.reset();
    return;
  }
  if (pace_) {
    const unsigned rate = queue_.front().rate;
    credit_ = lastFlush_ ? credit_ + (now - *lastFlush_) * BytesPerSecond(rate) : Burst(rate);
    credit_ = std::min(credit_, Burst(rate));
    lastFlush_ = now;
  }
  while (!queue_.empty()) {
    Pending& front = queue_.front();
    std::size_t n = front.bytes.size();
    if (pace_) n = std::min(n, static_cast<std::size_t>(credit_));
    if (n == 0) break;
    Put(std::string_view(front.bytes).substr(0, n), front.rate);
    front.bytes.erase(0, n);
    queued_ -= n;
    if (pace_) credit_ -= static_cast<double>(n);
    if (front.bytes.empty()) queue_.pop_front();
  }
}

std::optional<double> LineOutput::NextFlushIn() const {
  if (queue_.empty()) return std::nullopt;
  if (!pace_) return 0.0;
  const unsigned rate = queue_.front().rate;
  const double wanted = std::min(Burst(rate), static_cast<double>(queue_.front().bytes.size()));
  return std::max(0.0, (wanted - credit_) / BytesPerSecond(rate));
}

}  // namespace quelmar::receiver
