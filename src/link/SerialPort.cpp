#include "link/SerialPort.h"

#include "link/PortHolders.h"

#include <cerrno>
#include <cstring>

// termios2 (any baud rate through BOTHER) comes from the kernel's headers, which cannot be
// combined with <termios.h>: this file uses the ioctls directly.
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quelmar::link {

namespace {

// What a port operation comes to: its own failure, or that the port was closed under it.
Result<> Outcome(bool open, std::optional<Failure> failure) {
  if (!open) return Failure{"port closed"};
  if (failure) return *failure;
  return {};
}

}  // namespace

struct SerialPort::Settings {
  termios2 line{};
  bool read = false;
};

Result<std::unique_ptr<SerialPort>> SerialPort::Open(const std::filesystem::path& device) {
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failure{device.string() + ": " + std::strerror(errno)};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    Failure inUse{device.string() + ": in use by another program (" + std::strerror(errno) + ")"};
    ::close(fd);
    return inUse;
  }
  // Neither stops a program that opened the port without a lock and reads the same bytes.
  if (const auto holders = OtherHolders(device); !holders.empty()) {
    ::close(fd);
    return Failure{HoldersText(device, holders)};
  }
  // TIOCEXCL only works on terminals; other devices fail later in CheckQueues with their reason.
  ::ioctl(fd, TIOCEXCL);
  return std::unique_ptr<SerialPort>(new SerialPort(device, fd));
}

std::unique_ptr<SerialPort> SerialPort::Closed() {
  std::unique_ptr<SerialPort> port(new SerialPort({}, -1));
  port->Close();
  return port;
}

SerialPort::SerialPort(std::filesystem::path device, int fd)
    : device_(std::move(device)),
      stream_(std::make_shared<FdStream>(fd)),
      settings_(std::make_unique<Settings>()) {}

SerialPort::~SerialPort() {
  Close();
}

void SerialPort::Close() {
  stream_->WithFd([](int fd) { ::ioctl(fd, TIOCNXCL); });
  stream_->Close();
}

Failure SerialPort::Reason(const char* what) const {
  return {device_.string() + ": " + what + ": " + std::strerror(errno)};
}

Result<> SerialPort::CheckQueues() {
  std::optional<Failure> failure;
  const bool open = stream_->WithFd([&](int fd) {
    int queued = 0;
    if (::ioctl(fd, TIOCOUTQ, &queued) != 0) failure = Reason("no serial queues");
  });
  return Outcome(open, failure);
}

Result<> SerialPort::ReadLineSettings() {
  std::optional<Failure> failure;
  const bool open = stream_->WithFd([&](int fd) {
    if (::ioctl(fd, TCGETS2, &settings_->line) != 0) {
      failure = Reason("cannot read the line settings");
    } else {
      settings_->read = true;
    }
  });
  return Outcome(open, failure);
}

Result<> SerialPort::SetRaw8N1(std::int64_t baud) {
  if (!settings_->read) return Failure{"line settings not read"};
  if (baud <= 0 || baud > 0x7FFFFFFF) return Failure{std::to_string(baud) + " is not a baud rate"};
  termios2 line = settings_->line;
  // Raw: no line editing, echo, signals or translation of bytes, so NMEA and binary packets
  // pass unchanged; software flow control off, since binary data holds XON and XOFF bytes.
  line.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                         IXON | IXOFF);
  line.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  line.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CBAUD | (CBAUD << IBSHIFT));
  line.c_cflag |= CS8 | CREAD | CLOCAL | BOTHER | (BOTHER << IBSHIFT);
  line.c_ispeed = line.c_ospeed = static_cast<speed_t>(baud);
  line.c_cc[VMIN] = 0;
  line.c_cc[VTIME] = 0;
  std::optional<Failure> failure;
  const bool open = stream_->WithFd([&](int fd) {
    if (::ioctl(fd, TCSETS2, &line) != 0) {
      failure = Reason(("cannot set " + std::to_string(baud) + " baud, 8N1").c_str());
    } else {
      settings_->line = line;
    }
  });
  return Outcome(open, failure);
}

Result<> SerialPort::DiscardInput() {
  std::optional<Failure> failure;
  const bool open = stream_->WithFd([&](int fd) {
    if (::ioctl(fd, TCFLSH, TCIFLUSH) != 0) failure = Reason("cannot empty the input queue");
  });
  return Outcome(open, failure);
}

std::optional<std::uint32_t> LineBaudRate(int fd) {
  termios2 line{};
  if (::ioctl(fd, TCGETS2, &line) != 0) return std::nullopt;
  return line.c_ospeed;
}

}  // namespace quelmar::link
