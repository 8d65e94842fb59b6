#include "PtyDevice.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
// Whether a host holds the line is counted from the descriptors open on the slave, each time
// inotify reports an open or a close of it.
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
  bool opensOrCloses = false;
  while (watch_ >= 0 && ::read(watch_, events, sizeof events) > 0) opensOrCloses = true;
  if (!opensOrCloses) return;
  // The events only say that something changed: identical events still unread are merged into
  // one, and a close reaches the watch when the last copy of a descriptor goes (a forked child
  // may hold one until it runs its program), so a count of opens and closes can drift. Who
  // holds the line is counted afresh instead.
  const bool held = hostOpens_ > 0;
  hostOpens_ = HostDescriptors();
  if (held && hostOpens_ == 0) HostLeft();
}

// The descriptors of any process open on the slave, but for the receiver's own.
int PtyDevice::HostDescriptors() const {
  namespace fs = std::filesystem;
  const std::string self = std::to_string(::getpid());
  const std::string own = std::to_string(slave_);
  int count = 0;
  std::error_code error;
  for (const auto& process : fs::directory_iterator("/proc", error)) {
    const std::string pid = process.path().filename().string();
    if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0]))) continue;
    std::error_code gone;  // a process may end, or be another user's, while it is looked at
    for (const auto& fd : fs::directory_iterator(process.path() / "fd", gone)) {
      if (pid == self && fd.path().filename() == own) continue;
      std::error_code unreadable;
      if (fs::read_symlink(fd.path(), unreadable) == slavePath_) ++count;
    }
  }
  return count;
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
  // now, or the answer to a host's first command would go out to nobody and be lost. The event
  // may also have come before the host's descriptor could be seen, and no other follows it: bytes
  // while nobody is counted mean a host holds the line, so it is counted again.
  Refresh();
  if (hostOpens_ == 0) hostOpens_ = HostDescriptors();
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
