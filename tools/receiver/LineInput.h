#pragma once

#include <deque>
#include <optional>
#include <string>

namespace quelmar::receiver {

// The receiver's receive side. With pacing on, what the host writes reaches the receiver only
// once the line could have carried it (rate / 10 bytes a second), as a command or an upload
// packet takes its time on a real line; without pacing, at once.
class LineInput {
 public:
  explicit LineInput(bool pace) : pace_(pace) {}

  void Received(std::string bytes, unsigned rate, double now);
  // The bytes whose transfer has ended by `now`, in order.
  std::string Due(double now);
  // Simulated seconds until more bytes are due; nothing while none are on their way.
  std::optional<double> NextDueIn(double now) const;

 private:
  struct Arriving {
    std::string bytes;
    double at;
  };
  bool pace_;
  std::deque<Arriving> arriving_;
  double lineFreeAt_ = 0;
};

}  // namespace quelmar::receiver
