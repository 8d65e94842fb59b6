#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "agps/BinaryPacket.h"
#include "agps/EpoFile.h"
#include "agps/ReplyAssembler.h"

namespace quelmar::agps {

inline constexpr std::string_view kUploadCompleted = "Update completed.";
inline constexpr std::string_view kAckFailed = "ACK Failed,Please Try Again!.";
inline constexpr std::string_view kBadAcknowledgement = "Action Fail,Plaese try again!";

enum class UploadStage : std::uint8_t { Stopped = 0, Ready = 1, AwaitingAck = 3 };

// The upload state, set at the hand-over and changed only by the upload thread after it.
struct UploadState {
  UploadStage UploadState = UploadStage::Ready;
  std::int16_t PacketsTotal = 0;
  std::int16_t PacketsLeft = 0;
  std::uint16_t NextSequence = 0;
  bool AwaitingSwitch = false;  // the switch command is out and no binary output seen yet
  bool BinarySeen = false;      // incoming bytes are parsed as binary packets
  bool BinaryMode = false;      // packets are sent and the failure countdown counts
  std::int32_t FailureCountdown = 10;
};

// The upload of an EPO file as one state machine, free of threads, clocks and ports: the upload
// thread feeds it rounds and received bytes and carries out what it answers. One data packet is
// in flight at a time and none is ever sent twice.
class UploadMachine {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::int32_t kFailureCountdown = 10;

  struct Send {
    EpoPacket packet;
    int percent;  // packets sent so far, of all
  };
  struct Finish {
    bool success;
    std::string_view message;  // for the closing message box
  };
  using Step = std::variant<std::monostate, Send, Finish>;

  // `silenceLimit`: how long the receiver may leave the upload without binary output or an
  // accepted acknowledgement before it ends as failed.
  UploadMachine(std::unique_ptr<EpoFile> file, Clock::time_point start,
                Clock::duration silenceLimit);

  // The top of a round: the next packet, the end, or nothing to do.
  Step Round(Clock::time_point now);
  // The bytes of one read from the port.
  std::optional<Finish> Received(std::span<const std::uint8_t> bytes, Clock::time_point now);

  const UploadState& State() const { return state_; }
  // Ends the upload's hold on its data: after this no packet can be sent.
  void CloseFile() { file_.reset(); }
  void ResetAfterFinish(bool success);

 private:
  std::optional<Finish> HandleBinaryReply(std::span<const std::uint8_t> packet,
                                          Clock::time_point now);
  void Accepted(Clock::time_point now);

  std::unique_ptr<EpoFile> file_;
  UploadState state_;
  ReplyAssembler assembler_;
  Clock::time_point lastProgress_;
  Clock::duration silenceLimit_;
};

}  // namespace quelmar::agps
