#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace quelmar::protocol {

// The assisted-GPS upload as both faces run it: its rate, its times and its texts.

// The binary protocol's line rate, the one the switch sentence asks for.
inline constexpr std::int64_t kUploadBaud = 115200;
// For the receiver to switch to binary after the switch sentence, before the port is reopened.
inline constexpr std::chrono::milliseconds kHandOverWait{1000};
// How long the receiver may leave the upload without binary output or an accepted
// acknowledgement before it ends as failed.
inline constexpr std::chrono::milliseconds kSilenceLimit{10000};
// How long one packet's write may wait for room in the output queue.
inline constexpr std::chrono::milliseconds kUploadWriteTimeout{100};
// For the return packet to leave and the receiver to speak NMEA again, before the command opens
// the port again at the NMEA rate (the window's closing box gives it that time).
inline constexpr std::chrono::milliseconds kReturnWait{100};
// How long one round of the upload waits for the receiver's bytes; a read ends it at once.
inline constexpr std::chrono::milliseconds kUploadWaitSlice{50};

// How an upload ended, for the closing message.
inline constexpr std::string_view kUploadCompleted = "Update completed.";
inline constexpr std::string_view kAckFailed = "ACK Failed,Please Try Again!.";
inline constexpr std::string_view kBadAcknowledgement = "Action Fail,Plaese try again!";
// The status after the upload.
inline constexpr std::string_view kUpdateSucceeded = "Update Success";
inline constexpr std::string_view kUpdateFailed = "Update Failed!";

}  // namespace quelmar::protocol
