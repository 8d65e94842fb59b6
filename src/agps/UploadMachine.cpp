#include "agps/UploadMachine.h"

#include <algorithm>

namespace quelmar::agps {

namespace {
constexpr std::size_t kAcknowledgementLength = 12;
}

UploadMachine::UploadMachine(std::unique_ptr<EpoFile> file, Clock::time_point start,
                             Clock::duration silenceLimit)
    : file_(std::move(file)), lastProgress_(start), silenceLimit_(silenceLimit) {
  state_.PacketsTotal = state_.PacketsLeft = file_ ? file_->EpoPacketCount() : 0;
  state_.UploadState = UploadStage::Ready;
  state_.AwaitingSwitch = true;
}

UploadMachine::Step UploadMachine::Round(Clock::time_point now) {
  // A receiver that never switches, or stops answering, would otherwise hold the upload forever.
  if (now - lastProgress_ > silenceLimit_) return Finish{false, kAckFailed};
  if (!state_.BinaryMode) return {};
  if (state_.FailureCountdown == 0) return Finish{false, kAckFailed};
  if (state_.UploadState != UploadStage::Ready) return {};
  if (state_.PacketsLeft == 0) return Finish{true, kUploadCompleted};

  EpoBlock first{}, second{}, third{};
  if (!file_ || !file_->ReadEpoRecords(first, second, third)) return {};
  state_.UploadState = UploadStage::AwaitingAck;
  Send send{BuildEpoPacket(state_.NextSequence, first, second, third), 0};
  ++state_.NextSequence;
  --state_.PacketsLeft;
  send.percent = (state_.PacketsTotal - state_.PacketsLeft) * 100 / state_.PacketsTotal;
  return send;
}

std::optional<UploadMachine::Finish> UploadMachine::Received(std::span<const std::uint8_t> bytes,
                                                             Clock::time_point now) {
  if (state_.AwaitingSwitch) {
    // The first "$" of the read tells whether the receiver still speaks NMEA.
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    const auto dollar = std::find(bytes.begin(), end, std::uint8_t{'$'});
    if (dollar != end) {
      const std::string_view text(reinterpret_cast<const char*>(&*dollar),
                                  static_cast<std::size_t>(end - dollar));
      if (text.starts_with("$GP") || text.starts_with("$PMTK")) {
        state_.BinarySeen = false;
      } else {
        state_.BinarySeen = state_.BinaryMode = true;
        state_.AwaitingSwitch = false;
        state_.FailureCountdown = kFailureCountdown;
        lastProgress_ = now;
      }
    }
  }
  if (!state_.BinarySeen) return std::nullopt;
  std::optional<Finish> finish;
  assembler_.Feed(bytes, [&](std::span<const std::uint8_t> packet) {
    if (!finish) finish = HandleBinaryReply(packet, now);
  });
  return finish;
}

void UploadMachine::Accepted(Clock::time_point now) {
  state_.UploadState = UploadStage::Ready;
  state_.FailureCountdown = kFailureCountdown;
  lastProgress_ = now;
}

std::optional<UploadMachine::Finish> UploadMachine::HandleBinaryReply(
    std::span<const std::uint8_t> p, Clock::time_point now) {
  const std::size_t n = p.size();
  // Only whole 12-byte packets are acknowledgements; anything else counts down the failure.
  if (ReadU16(p, 2) != kAcknowledgementLength || n < kAcknowledgementLength) {
    if (state_.BinaryMode && state_.FailureCountdown > 0) --state_.FailureCountdown;
    return std::nullopt;
  }
  if (BinaryChecksum(p) != p[n - 3]) {
    state_.UploadState = UploadStage::Stopped;
    return Finish{false, kBadAcknowledgement};
  }
  const std::uint16_t command = ReadU16(p, 4);
  const std::uint16_t subject = ReadU16(p, 6);
  const std::uint8_t result = p[8];
  if (command == kCommandAck) {
    if (subject != kCommandSetOutput) return std::nullopt;
    if (result == 3) {
      Accepted(now);
    } else {
      state_.UploadState = UploadStage::Stopped;
    }
  } else if (command == kCommandEpoAck) {
    if (result == 1 && subject == static_cast<std::uint16_t>(state_.NextSequence - 1)) {
      Accepted(now);
    } else if (state_.PacketsLeft > 0) {
      state_.UploadState = UploadStage::Stopped;
      return Finish{false, kBadAcknowledgement};
    }
  }
  return std::nullopt;
}

void UploadMachine::ResetAfterFinish(bool success) {
  state_.BinarySeen = false;
  state_.NextSequence = 0;
  state_.BinaryMode = false;
  if (!success) state_.FailureCountdown = kFailureCountdown;
}

}  // namespace quelmar::agps
