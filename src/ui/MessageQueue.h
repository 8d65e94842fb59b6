#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "ui/Message.h"

namespace quelmar::ui {

// The boxes waiting to open, one after another. A receiver (or a replayed log) can send a
// thousand acknowledgements: a box equal to one already waiting is not queued again but counted
// in it, and beyond a handful of different boxes the oldest waiting one gives way.
class MessageQueue {
 public:
  static constexpr std::size_t kMostWaiting = 4;

  void Push(const Message& message);
  // The next box to open, with its count in its text ("Set Successful! (3 times)").
  std::optional<Message> Pop();
  // Forgets the waiting boxes of the link (its replies and failures), as Off does.
  void DropLinkMessages();
  void Clear() { waiting_.clear(); }

 private:
  struct Waiting {
    Message message;
    int count;
  };
  std::deque<Waiting> waiting_;
};

}  // namespace quelmar::ui
