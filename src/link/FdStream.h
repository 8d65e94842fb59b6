#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>

#include "link/ByteSource.h"

namespace quelmar::link {

// A file descriptor (serial port, pseudo-terminal, pipe) used by several threads at once: the
// receive or upload thread waits and reads, the user-interface thread writes, and either closes
// it. Close() wakes a waiting reader and closes the descriptor only once no call is using it, so
// no thread ever touches a closed (and possibly reused) descriptor number. A hang-up (POLLHUP,
// POLLERR: an unplugged device, a pseudo-terminal whose other side closed) or a read that fails
// for good marks the stream gone.
class FdStream : public ByteSource {
 public:
  explicit FdStream(int fd);  // takes ownership
  FdStream(const FdStream&) = delete;
  FdStream& operator=(const FdStream&) = delete;
  ~FdStream() override;

  std::size_t WaitForInput(std::chrono::milliseconds timeout) override;
  std::size_t Read(std::span<char> buffer) override;
  std::optional<std::string> Gone() const override;
  void Wake() override;

  // Writes the bytes, waiting at most `timeout` in all for the descriptor to take them (one write
  // call unless its output queue is full); returns how many it took.
  std::size_t Write(std::string_view bytes, std::chrono::milliseconds timeout);

  void Close();
  bool IsOpen() const { return !closed_.load(); }

  // Runs `use(fd)` while the descriptor is guaranteed open; returns false if it was closed.
  template <typename Use>
  bool WithFd(Use&& use) {
    std::shared_lock lock(guard_);
    if (closed_.load()) return false;
    use(fd_);
    return true;
  }

 private:
  void IdleWait(std::chrono::milliseconds timeout);
  void DrainWake();
  void MarkGone(std::string reason);

  int fd_;
  int wake_;
  std::atomic<bool> closed_{false};
  std::shared_mutex guard_;
  mutable std::mutex goneMutex_;
  std::optional<std::string> gone_;
};

}  // namespace quelmar::link
