#include "agps/UploadMachine.h"

#include <algorithm>
#include <string_view>

#include "protocol/Upload.h"

namespace quelmar::agps {
namespace {

constexpr std::size_t kAcknowledgementLength = 12;

// The first "$" of a read (up to a zero byte) tells whether the receiver still speaks NMEA:
// true when there is one and what follows it is no NMEA.
bool ShowsBinaryOutput(std::span<const std::uint8_t> bytes) {
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  const auto dollar = std::find(bytes.begin(), end, std::uint8_t{'$'});
  if (dollar == end) return false;
  const std::string_view text(reinterpret_cast<const char*>(&*dollar),
                              static_cast<std::size_t>(end - dollar));
  return !text.starts_with("$GP") && !text.starts_with("$PMTK");
}

}  // namespace

UploadMachine::UploadMachine(std::unique_ptr<EpoFile> file, Clock::time_point start,
                             Clock::duration silenceLimit)
    : file_(std::move(file)), lastProgress_(start), silenceLimit_(silenceLimit) {
  packetsTotal_ = packetsLeft_ = file_ ? file_->EpoPacketCount() : 0;
}

UploadMachine::Action UploadMachine::Step(const Event& event) {
  if (state_ == UploadState::Ended) return {};
  if (std::holds_alternative<Cancel>(event)) return End({});
  if (const auto* tick = std::get_if<Tick>(&event)) return OnTick(tick->now);
  const auto& read = std::get<BytesRead>(event);
  return OnBytes(read.bytes, read.now);
}

UploadMachine::Action UploadMachine::OnTick(Clock::time_point now) {
  // A receiver that never switches, or stops answering, would otherwise hold the upload forever.
  if (now - lastProgress_ > silenceLimit_) return End(Finish{false, protocol::kAckFailed});
  switch (state_) {
    case UploadState::Switching:
      return {};
    case UploadState::Ready:
      if (failureCountdown_ == 0) return End(Finish{false, protocol::kAckFailed});
      return NextPacket();
    case UploadState::AwaitingAck:
    case UploadState::Stopped:
      if (failureCountdown_ == 0) return End(Finish{false, protocol::kAckFailed});
      return {};
    case UploadState::Ended:
      break;
  }
  return {};
}

UploadMachine::Action UploadMachine::NextPacket() {
  if (packetsLeft_ == 0) return End(Finish{true, protocol::kUploadCompleted});
  EpoBlock first{}, second{}, third{};
  // A file that cannot be read any further sends nothing; the silence limit ends the upload.
  if (!file_ || !file_->ReadEpoRecords(first, second, third)) return {};
  state_ = UploadState::AwaitingAck;
  Send send{BuildEpoPacket(nextSequence_, first, second, third), 0};
  ++nextSequence_;
  --packetsLeft_;
  send.percent = (packetsTotal_ - packetsLeft_) * 100 / packetsTotal_;
  return send;
}

UploadMachine::Action UploadMachine::OnBytes(std::span<const std::uint8_t> bytes,
                                             Clock::time_point now) {
  if (state_ == UploadState::Switching) {
    // Until the receiver shows binary output, whatever it sends is dropped.
    if (!ShowsBinaryOutput(bytes)) return {};
    state_ = UploadState::Ready;
    failureCountdown_ = kFailureCountdown;
    lastProgress_ = now;
  }
  Action action;
  assembler_.Feed(bytes, [&](std::span<const std::uint8_t> packet) {
    // Once the upload has ended, the rest of the read is not looked at.
    if (!std::holds_alternative<Finish>(action)) action = OnPacket(Classify(packet), now);
  });
  return action;
}

ReceiverPacket UploadMachine::Classify(std::span<const std::uint8_t> p) const {
  if (p.size() < kAcknowledgementLength || ReadU16(p, 2) != kAcknowledgementLength)
    return ReceiverPacket::NotAnAcknowledgement;
  if (!BinaryChecksumOk(p)) return ReceiverPacket::Corrupt;
  const std::uint16_t command = ReadU16(p, 4);
  const std::uint16_t subject = ReadU16(p, 6);
  const std::uint8_t result = p[8];
  if (command == kCommandAck) {
    if (subject != kCommandSetOutput) return ReceiverPacket::OtherCommandDone;
    return result == 3 ? ReceiverPacket::SwitchDone : ReceiverPacket::SwitchRefused;
  }
  if (command == kCommandEpoAck) {
    const bool lastSent = subject == static_cast<std::uint16_t>(nextSequence_ - 1);
    return result == 1 && lastSent ? ReceiverPacket::DataAccepted : ReceiverPacket::DataRefused;
  }
  return ReceiverPacket::UnknownCommand;
}

UploadMachine::Action UploadMachine::OnPacket(ReceiverPacket packet, Clock::time_point now) {
  switch (packet) {
    case ReceiverPacket::NotAnAcknowledgement:
      if (failureCountdown_ > 0) --failureCountdown_;
      return {};
    case ReceiverPacket::Corrupt:
      return End(Finish{false, protocol::kBadAcknowledgement});
    case ReceiverPacket::SwitchDone:
    case ReceiverPacket::DataAccepted:
      Accepted(now);
      return {};
    case ReceiverPacket::SwitchRefused:
      state_ = UploadState::Stopped;
      return {};
    case ReceiverPacket::DataRefused:
      // Once every packet is out, a late refusal changes nothing.
      if (packetsLeft_ == 0) return {};
      return End(Finish{false, protocol::kBadAcknowledgement});
    case ReceiverPacket::OtherCommandDone:
    case ReceiverPacket::UnknownCommand:
      return {};
  }
  return {};
}

void UploadMachine::Accepted(Clock::time_point now) {
  state_ = UploadState::Ready;
  failureCountdown_ = kFailureCountdown;
  lastProgress_ = now;
}

UploadMachine::Action UploadMachine::End(Action finish) {
  state_ = UploadState::Ended;
  file_.reset();
  return finish;
}

}  // namespace quelmar::agps
