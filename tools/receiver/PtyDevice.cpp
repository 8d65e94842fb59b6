#include "PtyDevice.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "LineRate.h"

namespace quelmar::receiver {
namespace {

// A new pseudo-terminal is a cooked terminal with echo: until the host configures it, the line
// discipline would echo the receiver's own output back and translate line ends. A serial line
// does neither, so the slave starts raw. Opening and closing it also puts the master into the
// hung-up state that says "nobody listens".
void MakeSlaveRaw(const std::string& path) {
  const int slave = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  termios tio{};
  ::tcgetattr(slave, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(slave, TCSANOW, &tio);
  ::close(slave);
}

}  // namespace

PtyDevice::PtyDevice() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    const std::string reason = std::strerror(errno);
    Close();
    throw std::runtime_error("no pseudo-terminal: " + reason);
  }
  slavePath_ = ::ptsname(master_);
  MakeSlaveRaw(slavePath_);
}

PtyDevice::~PtyDevice() {
  Close();
}

bool PtyDevice::HostConnected() const {
  if (master_ < 0) return false;
  pollfd probe{master_, 0, 0};
  return ::poll(&probe, 1, 0) == 0 || !(probe.revents & POLLHUP);
}

unsigned PtyDevice::HostRate() const {
  return master_ < 0 ? 0 : ReadLineRate(master_);
}

std::size_t PtyDevice::Read(std::span<char> buffer) {
  if (master_ < 0) return 0;
  const auto n = ::read(master_, buffer.data(), buffer.size());
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::size_t PtyDevice::Write(std::string_view bytes) {
  if (master_ < 0 || bytes.empty()) return 0;
  const auto n = ::write(master_, bytes.data(), bytes.size());
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

void PtyDevice::Close() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

}  // namespace quelmar::receiver
