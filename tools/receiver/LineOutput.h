#pragma once

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "PtyDevice.h"

namespace quelmar::receiver {

// The receiver's transmit side: a queue of sentences and packets, each sent at the rate the
// receiver used when it produced them. With pacing on, the line carries one after the other at its
// speed (rate / 10 bytes a second), and each reaches the host in one piece once its last byte has
// crossed, never sooner, so a host reading in between sees whole ones; without pacing, at once.
// Bytes reach the host as the host's own line rate makes them: garbled while the two rates differ,
// and lost while nobody has the line open or the host's input queue is full.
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
    std::optional<double> crossedAt;  // paced: when its last byte has crossed the line
  };
  void Put(std::string_view bytes, unsigned rate);
  static double BytesPerSecond(unsigned rate) { return rate / 10.0; }

  PtyDevice& device_;
  bool pace_;
  std::deque<Pending> queue_;
  std::size_t queued_ = 0;
  double lineFreeAt_ = 0;  // paced: when the line has carried everything given to it
  double lastFlush_ = 0;
};

}  // namespace quelmar::receiver
