#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelmar::link {

// Cuts the receiver's byte stream into sentences at each "$". In the window a sentence is
// complete when the next "$" has arrived: it runs from its "$" up to, not including, that one, so
// whatever follows its line end travels with it. The command completes a sentence at its CR LF
// already (or at a "$" that comes first), so a receiver that sends a reply and then nothing is
// heard at once; bytes between a line end and the next "$" are dropped. Knows nothing of what
// the sentences mean.
class SentenceFramer {
 public:
  enum class Ending { NextDollar, LineEnd };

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

  SentenceFramer() = default;
  explicit SentenceFramer(Ending ending) : ending_(ending) {}

  std::string_view Carry() const { return pending_; }

 private:
  // The sentences of `piece`, with the carried tail in front of it; returns false when
  // `onSentence` stopped the scan.
  template <typename OnSentence>
  bool Scan(std::string_view piece, OnSentence& onSentence);
  template <typename OnSentence>
  bool ScanLines(std::string_view piece, OnSentence& onSentence);

  Ending ending_ = Ending::NextDollar;
  // A sentence that began in an earlier read, from its "$"; or bytes without any "$".
  std::string pending_;
};

template <typename OnSentence>
void SentenceFramer::Feed(std::string_view chunk, OnSentence&& onSentence) {
  chunk = chunk.substr(0, chunk.find('\0'));
  while (!chunk.empty()) {
    const std::string_view piece = chunk.substr(0, kMaxChunk);
    chunk.remove_prefix(piece.size());
    if (pending_.size() + piece.size() > kMaxPending) pending_.clear();
    const bool more =
        ending_ == Ending::LineEnd ? ScanLines(piece, onSentence) : Scan(piece, onSentence);
    if (!more) {
      pending_.clear();
      return;
    }
  }
}

// The sentences that lie whole in the read are handed on where they are; only the tail that
// begins in one read and ends in a later one is copied.
template <typename OnSentence>
bool SentenceFramer::Scan(std::string_view piece, OnSentence& onSentence) {
  std::size_t first = piece.find('$');
  if (first == std::string_view::npos) {
    pending_.append(piece);
    return true;
  }
  if (pending_.starts_with('$')) {
    pending_.append(piece.substr(0, first));
    if (pending_.size() <= kMaxSentence && !onSentence(std::string_view(pending_))) return false;
  }
  // After a sentence the scan stands on the next one's "$".
  for (std::size_t next; (next = piece.find('$', first + 1)) != std::string_view::npos;
       first = next) {
    const std::size_t length = next - first;
    if (length <= kMaxSentence && !onSentence(piece.substr(first, length))) return false;
  }
  pending_.assign(piece.substr(first));
  return true;
}

// Byte by byte: the command reads little, and a sentence may end at either of two marks.
template <typename OnSentence>
bool SentenceFramer::ScanLines(std::string_view piece, OnSentence& onSentence) {
  for (const char c : piece) {
    if (c == '$') {
      if (pending_.starts_with('$') && !onSentence(std::string_view(pending_))) return false;
      pending_.assign(1, c);
      continue;
    }
    if (!pending_.starts_with('$')) continue;  // between a line end and the next "$"
    pending_ += c;
    if (pending_.size() > kMaxSentence) {
      pending_.clear();
    } else if (pending_.ends_with("\r\n")) {
      const bool more = onSentence(std::string_view(pending_));
      pending_.clear();
      if (!more) return false;
    }
  }
  return true;
}

}  // namespace quelmar::link
