#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <variant>

#include "agps/BinaryPacket.h"
#include "agps/EpoFile.h"
#include "agps/ReplyAssembler.h"

namespace quelmar::agps {

enum class UploadState : std::uint8_t {
  Switching,    // the switch command is out and no binary output has been seen yet
  Ready,        // the next data packet may go out
  AwaitingAck,  // a data packet is out
  Stopped,      // the receiver refused the switch: nothing more is sent
  Ended,        // finished or given up; every later event is ignored
};

// What a complete binary packet from the receiver is to the upload.
enum class ReceiverPacket {
  NotAnAcknowledgement,  // its length is not an acknowledgement's: counts the failure down
  Corrupt,               // an acknowledgement whose checksum is wrong
  SwitchDone,            // the switch to the binary protocol acknowledged
  SwitchRefused,
  OtherCommandDone,  // the acknowledgement of a command the upload did not send
  DataAccepted,      // the data packet just sent was taken
  DataRefused,       // negative, or for another packet
  UnknownCommand,    // an acknowledgement-sized packet of no command the upload knows
};

// The upload of an EPO file as one state machine, free of threads, clocks and ports: the upload
// thread feeds it events and carries out the action each returns. One data packet is in flight
// at a time and none is ever sent twice.
class UploadMachine {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::int32_t kFailureCountdown = 10;

  // The top of one of the upload thread's rounds.
  struct Tick {
    Clock::time_point now;
  };
  // The bytes of one read from the port.
  struct BytesRead {
    std::span<const std::uint8_t> bytes;
    Clock::time_point now;
  };
  // The upload is given up before its end (the link switched off, the device gone).
  struct Cancel {};
  using Event = std::variant<Tick, BytesRead, Cancel>;

  struct Send {
    EpoPacket packet;
    int percent;  // packets sent so far, of all
  };
  struct Finish {
    bool success;
    std::string_view message;  // for the closing message box
  };
  using Action = std::variant<std::monostate, Send, Finish>;

  // `silenceLimit`: how long the receiver may leave the upload without binary output or an
  // accepted acknowledgement before it ends as failed.
  UploadMachine(std::unique_ptr<EpoFile> file, Clock::time_point start,
                Clock::duration silenceLimit);

  // The one way the upload moves on. A Finish leaves the machine Ended, with the file closed.
  Action Step(const Event& event);

  UploadState State() const { return state_; }
  std::int32_t FailureCountdown() const { return failureCountdown_; }

 private:
  Action OnTick(Clock::time_point now);
  Action OnBytes(std::span<const std::uint8_t> bytes, Clock::time_point now);
  Action OnPacket(ReceiverPacket packet, Clock::time_point now);
  ReceiverPacket Classify(std::span<const std::uint8_t> packet) const;
  Action NextPacket();
  void Accepted(Clock::time_point now);
  Action End(Action finish);

  std::unique_ptr<EpoFile> file_;
  UploadState state_ = UploadState::Switching;
  std::int16_t packetsTotal_ = 0;
  std::int16_t packetsLeft_ = 0;
  std::uint16_t nextSequence_ = 0;
  std::int32_t failureCountdown_ = kFailureCountdown;
  ReplyAssembler assembler_;
  Clock::time_point lastProgress_;
  Clock::duration silenceLimit_;
};

}  // namespace quelmar::agps
