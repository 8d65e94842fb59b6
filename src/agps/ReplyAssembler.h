#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quelmar::agps {

// Gathers the receiver's binary packets from the bytes it sends: a packet starts at 0x04 0x24
// and ends at the first 0x0D 0x0A after it (the length field is not used for that). Bytes outside
// a packet are dropped. A preamble or line end split between two reads is still recognised, and
// a packet that would overrun buffer_ is dropped.
class ReplyAssembler {
 public:
  static constexpr std::size_t kReplyBufferSize = 256;

  // Calls onPacket(std::span<const std::uint8_t>) for each packet completed by these bytes.
  template <typename OnPacket>
  void Feed(std::span<const std::uint8_t> bytes, OnPacket&& onPacket);
  void Reset();

 private:
  // One byte, now that the byte after it is known.
  template <typename OnPacket>
  void Take(std::uint8_t byte, std::uint8_t next, OnPacket& onPacket);
  void Store(std::uint8_t byte);

  std::array<std::uint8_t, kReplyBufferSize> buffer_{};
  std::size_t length_ = 0;
  bool inReply_ = false;
  std::optional<std::uint8_t> waiting_;  // the last byte of a read, until the next one comes
};

template <typename OnPacket>
void ReplyAssembler::Feed(std::span<const std::uint8_t> bytes, OnPacket&& onPacket) {
  for (std::uint8_t byte : bytes) {
    if (waiting_) Take(*waiting_, byte, onPacket);
    waiting_ = byte;
  }
}

template <typename OnPacket>
void ReplyAssembler::Take(std::uint8_t byte, std::uint8_t next, OnPacket& onPacket) {
  if (byte == 0x04 && next == 0x24) {
    length_ = 0;
    inReply_ = true;
    Store(byte);
  } else if (!inReply_) {
    return;
  } else if (byte == 0x0D && next == 0x0A) {
    Store(byte);
    Store(next);
    if (inReply_) onPacket(std::span<const std::uint8_t>(buffer_.data(), length_));
    length_ = 0;
    inReply_ = false;  // the 0x0A comes round once more as the next byte, and is dropped
  } else {
    Store(byte);
  }
}

inline void ReplyAssembler::Store(std::uint8_t byte) {
  if (length_ == buffer_.size()) {
    length_ = 0;
    inReply_ = false;
    return;
  }
  buffer_[length_++] = byte;
}

inline void ReplyAssembler::Reset() {
  buffer_.fill(0);
  length_ = 0;
  inReply_ = false;
  waiting_.reset();
}

}  // namespace quelmar::agps
