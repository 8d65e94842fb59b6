#pragma once

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "PtyDevice.h"

namespace quelmar::receiver {

// The receiver's transmit side: a queue of sentences and packets, each sent at the rate the
// receiver used when it produced them. With pacing on, they leave at the line's speed (rate / 10
// bytes a second) on average, each in one piece, so a host reading in between sees whole ones;
// without pacing, at once. Bytes reach the host as the host's own line rate makes them: garbled
// while the two rates differ, and lost while nobody has the line open or the host's input queue
// is full.
class LineOutput {
 public:
  LineOutput(PtyDevice& device, bool pace);

  // One sentence or packet; lost when the receiver's own transmit buffer cannot take it.
  void Send(std::string_view bytes, unsigned rate);
  void Flush(double now);
  // Simulated seconds until more bytes may go out; nothing while the queue is empty.
  std::optional<double> NextFlushIn() const;

 private:
  struct Pending {
    std::string bytes;
    unsigned rate;
  };
  void Put(std::string_view bytes, unsigned rate);
  static double BytesPerSecond(unsigned rate) { return rate / 10.0; }
  // A burst of 10 ms of line time: enough to keep wake-ups rare, too little to be noticed.
  static double Burst(unsigned rate) { return std::max(1.0, BytesPerSecond(rate) * 0.01); }

  PtyDevice& device_;
  bool pace_;
  std::deque<Pending> queue_;
  std::size_t queued_ = 0;
  double credit_ = 0;  // bytes the line could have carried by now; negative while it is behind
  std::optional<double> lastFlush_;
};

}  // namespace quelmar::receiver
