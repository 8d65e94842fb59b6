/*
 * Boxes leave in the order their texts first arrived, because a repeat only raises the count of
 * the one waiting.
 */
#include "ui/MessageQueue.h"

#include <algorithm>
#include <string>

namespace quelmar::ui {

void MessageQueue::Push(const Message& message) {
  // Searched before the size check, so a repeat pushes nothing out even when four boxes wait.
  const auto equal =
      std::ranges::find_if(waiting_, [&](const Waiting& w) { return w.message == message; });
  if (equal != waiting_.end()) {
    ++equal->count;
    return;
  }
  if (waiting_.size() == kMostWaiting) waiting_.pop_front();
  waiting_.push_back({message, 1});
}

std::optional<Message> MessageQueue::Pop() {
  if (waiting_.empty()) return std::nullopt;
  Waiting next = std::move(waiting_.front());
  waiting_.pop_front();
  // Added only on leaving, so waiting texts stay as pushed and later repeats still match.
  if (next.count > 1) next.message.text += " (" + std::to_string(next.count) + " times)";
  return std::move(next.message);
}

void MessageQueue::DropLinkMessages() {
  std::erase_if(waiting_, [](const Waiting& w) { return w.message.ofLink; });
}

}  // namespace quelmar::ui
