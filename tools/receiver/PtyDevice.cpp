#include "PtyDevice.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "LineRate.h"

namespace quelmar::receiver {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

// The receiver holds the slave open itself, for three reasons. A new pseudo-terminal is a cooked
// terminal with echo: until the host configures it, the line discipline would echo the
// receiver's own output back and translate line ends, which a serial line does not, so the
// slave starts raw. A slave that nobody holds makes the master report a hang-up on every poll.
// And a host's TIOCEXCL outlives the host's close on a pseudo-terminal (a serial driver clears
// it at the last close), so without a way to clear it the host could not open the line again.
// Whether a host holds the line is seen from the opens and closes inotify reports on the slave.
PtyDevice::PtyDevice() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    Close();
    Fail("no pseudo-terminal");
  }
  slavePath_ = ::ptsname(master_);
  slave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave_ < 0) Fail("cannot open " + slavePath_);
  termios tio{};
  ::tcgetattr(slave_, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(slave_, TCSANOW, &tio);
  watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ < 0 || ::inotify_add_watch(watch_, slavePath_.c_str(),
                                        IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
    Fail("cannot watch " + slavePath_);
  }
}

PtyDevice::~PtyDevice() {
  Close();
}

void PtyDevice::Refresh() {
  alignas(inotify_event) char events[4096];
  ssize_t n = 0;
  while (watch_ >= 0 && (n = ::read(watch_, events, sizeof events)) > 0) {
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->mask & IN_OPEN) ++hostOpens_;
      if ((event->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) && hostOpens_ > 0) {
        if (--hostOpens_ == 0) HostLeft();
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

// The line is free again: nobody may be locked out of it, and what the host left unread is gone.
void PtyDevice::HostLeft() {
  ::ioctl(slave_, TIOCNXCL);
  ::tcflush(slave_, TCIFLUSH);
}

unsigned PtyDevice::HostRate() const {
  return master_ < 0 ? 0 : ReadLineRate(master_);
}

std::size_t PtyDevice::Read(std::span<char> buffer) {
  if (master_ < 0) return 0;
  const auto n = ::read(master_, buffer.data(), buffer.size());
  if (n <= 0) return 0;
  // Bytes from a host follow its open, whose event may have come after the last look: take it
  // now, or the answer to a host's first command would go out to nobody and be lost.
  Refresh();
  return static_cast<std::size_t>(n);
}

std::size_t PtyDevice::Write(std::string_view bytes) {
  if (master_ < 0 || bytes.empty()) return 0;
  const auto n = ::write(master_, bytes.data(), bytes.size());
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

void PtyDevice::Close() {
  for (int* fd : {&watch_, &slave_, &master_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  hostOpens_ = 0;
}

}  // namespace quelmar::receiver
