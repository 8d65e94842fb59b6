#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "text/ByteWords.h"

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

  std::string_view Carry() const { return Carried(); }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // The sentences of `piece`, with the carried tail in front of it; returns false when
  // `onSentence` stopped the scan.
  template <typename OnSentence>
  bool Scan(std::string_view piece, OnSentence& onSentence);
  template <typename OnSentence>
  bool ScanLines(std::string_view piece, OnSentence& onSentence);

  std::string_view Carried() const { return {buffer_.data() + begin_, carried_}; }
  bool CarriesSentence() const { return carried_ != 0 && buffer_[begin_] == '$'; }
  void Drop() {
    begin_ = 0;
    carried_ = 0;
  }

  Ending ending_ = Ending::NextDollar;
  // From `begin_`, what is carried: a sentence that began in an earlier read, from its "$"; or
  // bytes without any "$". Room for the longest such tail, one read after it and the zeros that a
  // whole-block scan reads past that. The line end framing keeps `begin_` at 0.
  std::vector<char> buffer_ = std::vector<char>(kMaxPending + text::kBlockBytes);
  std::size_t begin_ = 0;
  std::size_t carried_ = 0;
};

template <typename OnSentence>
void SentenceFramer::Feed(std::string_view chunk, OnSentence&& onSentence) {
  chunk = chunk.substr(0, chunk.find('\0'));
  while (!chunk.empty()) {
    const std::string_view piece = chunk.substr(0, kMaxChunk);
    chunk.remove_prefix(piece.size());
    if (carried_ + piece.size() > kMaxPending) Drop();
    const bool more =
        ending_ == Ending::LineEnd ? ScanLines(piece, onSentence) : Scan(piece, onSentence);
    if (!more) {
      Drop();
      return;
    }
  }
}

// The read is copied in after the carried tail, with zeros after it, so that one scan of whole
// blocks finds every "$" in it: a library search for each cost a call per sentence and one more
// per read. The sentences are handed on from there. The tail stays where it is, and is moved to
// the buffer's front only when a read would not fit after it: moving it for every read was a
// library call for each.
template <typename OnSentence>
bool SentenceFramer::Scan(std::string_view piece, OnSentence& onSentence) {
  if (begin_ + carried_ + piece.size() > kMaxPending) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, carried_);
    begin_ = 0;
  }
  char* const text = buffer_.data() + begin_;
  const std::size_t size = carried_ + piece.size();
  std::memcpy(text + carried_, piece.data(), piece.size());
  std::memset(text + size, 0, text::kBlockBytes);
  // Where the sentence being gathered began; none while only bytes without a "$" came.
  std::size_t start = CarriesSentence() ? 0 : kNone;
  for (std::size_t at = carried_; at < size; at += text::kBlockBytes) {
    for (auto dollars = text::BlockMatches(text::LoadBlock(text + at), '$'); dollars != 0;
         dollars &= dollars - 1) {
      const std::size_t next = at + text::FirstInBlock(dollars);
      if (start != kNone && next - start <= kMaxSentence &&
          !onSentence(std::string_view(text + start, next - start)))
        return false;
      start = next;
    }
  }
  // The tail from the last "$" is carried; so is the whole when no "$" came.
  if (start == kNone) start = 0;
  carried_ = size - start;
  begin_ += start;
  return true;
}

// Byte by byte: the command reads little, and a sentence may end at either of two marks.
template <typename OnSentence>
bool SentenceFramer::ScanLines(std::string_view piece, OnSentence& onSentence) {
  for (const char c : piece) {
    if (c == '$') {
      if (CarriesSentence() && !onSentence(Carried())) return false;
      buffer_[0] = c;
      carried_ = 1;
      continue;
    }
    if (!CarriesSentence()) continue;  // between a line end and the next "$"
    buffer_[carried_++] = c;
    if (carried_ > kMaxSentence) {
      carried_ = 0;
    } else if (Carried().ends_with("\r\n")) {
      const bool more = onSentence(Carried());
      carried_ = 0;
      if (!more) return false;
    }
  }
  return true;
}

}  // namespace quelmar::link
