#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelmar::link {

// Cuts the receiver's byte stream into sentences at each "$". A sentence is complete when the
// next "$" has arrived: it runs from its "$" up to, not including, that one, so whatever follows
// its line end travels with it. Knows nothing of what the sentences mean.
class SentenceFramer {
 public:
  static constexpr std::size_t kMaxChunk = 9999;     // one read
  static constexpr std::size_t kMaxPending = 19999;  // carried tail plus one read
  static constexpr std::size_t kMaxSentence = 4999;

  // Feeds one chunk as read from the port and calls `onSentence(std::string_view)` for each
  // sentence it completes, in order; the view is valid during the call. A zero byte ends the
  // chunk. `onSentence` returns false to stop the scan (the rest of the chunk is then dropped).
  // A tail that would grow past kMaxPending (a stream without "$") is dropped, and so is a
  // sentence longer than kMaxSentence.
  template <typename OnSentence>
  void Feed(std::string_view chunk, OnSentence&& onSentence);

  std::string_view Carry() const { return pending_; }

 private:
  // Returns where the carried tail begins.
  template <typename OnSentence>
  std::size_t Scan(OnSentence& onSentence);

  std::string pending_;
};

template <typename OnSentence>
void SentenceFramer::Feed(std::string_view chunk, OnSentence&& onSentence) {
  chunk = chunk.substr(0, chunk.find('\0'));
  while (!chunk.empty()) {
    const std::string_view piece = chunk.substr(0, kMaxChunk);
    chunk.remove_prefix(piece.size());
    if (pending_.size() + piece.size() > kMaxPending) pending_.clear();
    pending_.append(piece);
    const std::size_t carryFrom = Scan(onSentence);
    if (carryFrom == std::string::npos) {
      pending_.clear();
      return;
    }
    pending_.erase(0, carryFrom);
  }
}

template <typename OnSentence>
std::size_t SentenceFramer::Scan(OnSentence& onSentence) {
  const std::string_view text(pending_);
  std::size_t position = 0;
  while (position < text.size()) {
    // After a sentence the scan stands on the next one's "$".
    const std::size_t first = text[position] == '$' ? position : text.find('$', position);
    if (first == std::string_view::npos) return position;
    const std::size_t next = text.find('$', first + 1);
    if (next == std::string_view::npos) return first;
    const std::size_t length = next - first;
    if (length <= kMaxSentence && !onSentence(text.substr(first, length))) return std::string::npos;
    position = next;
  }
  return position;
}

}  // namespace quelmar::link
