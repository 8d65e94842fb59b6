#include "link/FdStream.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quelmar::link {
namespace {

int PollTimeout(std::chrono::milliseconds timeout) {
  return static_cast<int>(timeout.count());
}

}  // namespace

FdStream::FdStream(int fd) : fd_(fd), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

FdStream::~FdStream() {
  Close();
  if (wake_ >= 0) ::close(wake_);
}

void FdStream::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto n = ::write(wake_, &one, sizeof one);
}

void FdStream::DrainWake() {
  std::uint64_t count = 0;
  [[maybe_unused]] const auto n = ::read(wake_, &count, sizeof count);
}

// Waits on the wake descriptor only: for a closed stream or a device that has gone, whose own
// descriptor would report an event at once on every poll.
void FdStream::IdleWait(std::chrono::milliseconds timeout) {
  pollfd wake{wake_, POLLIN, 0};
  if (::poll(&wake, 1, PollTimeout(timeout)) > 0) DrainWake();
}

void FdStream::MarkGone(std::string reason) {
  std::lock_guard lock(goneMutex_);
  if (!gone_) gone_ = std::move(reason);
}

std::optional<std::string> FdStream::Gone() const {
  std::lock_guard lock(goneMutex_);
  if (gone_) return gone_;
  if (closed_.load()) return "the port was closed";
  return std::nullopt;
}

std::size_t FdStream::WaitForInput(std::chrono::milliseconds timeout) {
  if (!Gone()) {
    std::shared_lock lock(guard_);
    if (!closed_.load()) {
      pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
      const int ready = ::poll(fds, 2, PollTimeout(timeout));
      if (ready <= 0) return 0;
      if (fds[1].revents & POLLIN) {
        DrainWake();
        return 0;
      }
      int waiting = 0;
      if ((fds[0].revents & POLLIN) && ::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting > 0) {
        return static_cast<std::size_t>(waiting);
      }
      // Hung up, or readable without bytes (end of file): the device has gone.
      MarkGone((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) ? "the device hung up"
                                                                 : "the device sends no more");
      return 0;
    }
  }
  IdleWait(timeout);
  return 0;
}

std::size_t FdStream::Read(std::span<char> buffer) {
  std::shared_lock lock(guard_);
  if (closed_.load()) return 0;
  const auto n = ::read(fd_, buffer.data(), buffer.size());
  if (n > 0) return static_cast<std::size_t>(n);
  // EIO, ENXIO, ENODEV: a device that was unplugged; a read of nothing: end of file.
  if (n == 0) {
    MarkGone("the device sends no more");
  } else if (errno != EAGAIN && errno != EINTR) {
    MarkGone(std::strerror(errno));
  }
  return 0;
}

std::size_t FdStream::Write(std::string_view bytes, std::chrono::milliseconds timeout) {
  std::shared_lock lock(guard_);
  if (closed_.load()) return 0;
  // Normally one write takes everything; a full output queue gets the rest of the time-out.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd out{fd_, POLLOUT, 0};
    if (left.count() < 0 || ::poll(&out, 1, PollTimeout(left)) <= 0 || !(out.revents & POLLOUT)) {
      break;
    }
    const auto n = ::write(fd_, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    if (n > 0) written += static_cast<std::size_t>(n);
  }
  return written;
}

void FdStream::Close() {
  if (closed_.exchange(true)) return;
  Wake();
  std::unique_lock lock(guard_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace quelmar::link
