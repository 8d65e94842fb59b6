#include "BinarySession.h"

#include <algorithm>

#include "BinaryFrame.h"
#include "BinaryReplies.h"

namespace quelmar::receiver {
namespace {

constexpr std::size_t kLongestFrame = 512;
constexpr std::uint8_t kAccepted = 1;
constexpr std::uint8_t kRefused = 0;
constexpr std::uint8_t kDone = 3;

bool StartsFrame(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return at + 1 < bytes.size() && bytes[at] == 0x04 && bytes[at + 1] == 0x24;
}

// Zero blocks pad the last packet of a file whose record count is not a multiple of three.
bool IsPadding(const EpoRecord& record) {
  return std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

void BinarySession::Begin() {
  pending_.clear();
  StartUpload();
}

void BinarySession::StartUpload() {
  records_.clear();
  expected_ = 0;
}

BinarySession::Result BinarySession::Feed(std::string_view bytes) {
  Result result;
  if (silent_) return result;
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  TakeFrames(result);
  return result;
}

void BinarySession::TakeFrames(Result& result) {
  while (!silent_) {
    if (result.backToNmea) {
      result.afterReturn.assign(pending_.begin(), pending_.end());
      pending_.clear();
      return;
    }
    std::size_t start = 0;
    while (start < pending_.size() && !StartsFrame(pending_, start)) ++start;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(start));
    if (pending_.size() < 4) return;
    const std::size_t length = Little16(pending_, 2);
    if (length < kPacketOverhead || length > kLongestFrame) {
      pending_.erase(pending_.begin());  // not a frame after all: look for the next preamble
      continue;
    }
    if (pending_.size() < length) return;
    const std::vector<std::uint8_t> frame(pending_.begin(),
                                          pending_.begin() + static_cast<std::ptrdiff_t>(length));
    const bool closed = frame[length - 2] == 0x0D && frame[length - 1] == 0x0A;
    // A frame without its line end was cut short: what follows may be the next frame's start.
    std::size_t consumed = length;
    if (!closed) {
      consumed = 1;
      while (consumed < length && !StartsFrame(frame, consumed)) ++consumed;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(consumed));
    HandleFrame(frame, result);
  }
}

void BinarySession::HandleFrame(std::span<const std::uint8_t> frame, Result& result) {
  const std::uint16_t command = Little16(frame, 4);
  if (command == kCommandEpoData) {
    HandleEpoPacket(frame, result);
    return;
  }
  const auto parsed = ReadPacket(frame);
  if (!parsed || command != kCommandSetOutput) return;  // nothing else is understood
  const std::vector<std::uint8_t>& payload = parsed->payload;
  if (payload.size() != 5 || payload[0] > 1) {
    result.packets.push_back(CommandAcknowledgement(command, kRefused));
    return;
  }
  result.packets.push_back(CommandAcknowledgement(command, kDone));
  // Format 1 asks for binary, which the receiver already speaks.
  if (payload[0] == 0) {
    result.backToNmea = static_cast<unsigned>(payload[1] | (payload[2] << 8) | (payload[3] << 16) |
                                              (payload[4] << 24));
  }
}

void BinarySession::HandleEpoPacket(std::span<const std::uint8_t> frame, Result& result) {
  const std::uint16_t sequence = Little16(frame, 6);
  if (faults_.silentAfter && sequence != kClosingSequence && sequence >= *faults_.silentAfter) {
    silent_ = true;
    return;
  }
  const bool wellFormed = frame.size() == kEpoDataPacketBytes && ReadPacket(frame);
  if (!wellFormed) return Acknowledge(sequence, kRefused, result);
  if (sequence == kClosingSequence) {
    if (!records_.empty()) result.uploaded = std::move(records_);
    StartUpload();
    return Acknowledge(sequence, kAccepted, result);
  }
  if (sequence == 0) StartUpload();  // a new upload starts over
  if (sequence != expected_ || (faults_.nackAt && sequence == *faults_.nackAt)) {
    return Acknowledge(sequence, kRefused, result);
  }
  for (std::size_t i = 0; i < kRecordsPerPacket; ++i) {
    EpoRecord record{};
    std::copy_n(frame.begin() + 8 + static_cast<std::ptrdiff_t>(i * record.size()), record.size(),
                record.begin());
    if (!IsPadding(record)) records_.push_back(record);
  }
  ++expected_;
  const bool misnumber = faults_.wrongSeqAt && sequence == *faults_.wrongSeqAt;
  Acknowledge(misnumber ? static_cast<std::uint16_t>(sequence + 1) : sequence, kAccepted, result);
}

void BinarySession::Acknowledge(std::uint16_t sequence, std::uint8_t result, Result& out) const {
  for (int i = 0; i < faults_.interleave; ++i) out.packets.push_back(FixReport(FixMode::NoFix, 0));
  out.packets.push_back(EpoAcknowledgement(sequence, result));
}

}  // namespace quelmar::receiver
