#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace quelmar::link {

// The box for a source that has gone (an unplugged receiver), whatever the link was doing.
inline constexpr char kReceiverDisconnected[] = "The receiver was disconnected.";

// Where the receive thread's bytes come from: the serial port, or in tests a pipe.
class ByteSource {
 public:
  static constexpr std::chrono::milliseconds kForever{-1};

  virtual ~ByteSource() = default;

  // Waits until bytes are waiting, the device goes away, `timeout` has passed (kForever: no
  // limit) or Wake() is called, and returns how many bytes are waiting (0 for none). A source
  // that is already gone waits for the timeout or Wake() instead of returning at once, so no
  // caller spins.
  virtual std::size_t WaitForInput(std::chrono::milliseconds timeout) = 0;

  // Reads up to buffer.size() bytes; returns how many were read, 0 on failure.
  virtual std::size_t Read(std::span<char> buffer) = 0;

  // Why nothing more can come (the device hung up or failed, or the source was closed);
  // nothing while it works.
  virtual std::optional<std::string> Gone() const = 0;

  // Makes a pending WaitForInput return at once. May be called from any thread.
  virtual void Wake() = 0;
};

}  // namespace quelmar::link
