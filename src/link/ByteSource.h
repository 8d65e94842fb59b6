#pragma once

#include <chrono>
#include <cstddef>
#include <span>

namespace quelmar::link {

// Where the receive thread's bytes come from: the serial port, or in tests a pipe.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Waits until bytes are waiting, `timeout` has passed or Wake() is called, and returns how
  // many are waiting (0 for none). A source whose device has gone, or that has been closed,
  // waits out the timeout instead of returning at once, so no caller spins.
  virtual std::size_t WaitForInput(std::chrono::milliseconds timeout) = 0;

  // Reads up to buffer.size() bytes; returns how many were read, 0 on failure.
  virtual std::size_t Read(std::span<char> buffer) = 0;

  // Makes a pending WaitForInput return at once. May be called from any thread.
  virtual void Wake() = 0;
};

}  // namespace quelmar::link
