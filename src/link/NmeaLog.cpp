#include "link/NmeaLog.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quelmar::link {

NmeaLog::~NmeaLog() {
  Close();
}

Result<> NmeaLog::Open(const std::string& path) {
  Close();
  // Emptied only once the lock is held, so a file that another writer holds stays as it is.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Failure{path + ": " + std::strerror(errno)};
  std::string refused;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    refused =
        errno == EWOULDBLOCK ? "in use: another program is writing to it" : std::strerror(errno);
  } else if (::ftruncate(fd, 0) != 0) {
    refused = std::strerror(errno);
  }
  if (!refused.empty()) {
    ::close(fd);
    return Failure{path + ": " + refused};
  }
  fd_ = fd;
  return {};
}

void NmeaLog::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void NmeaLog::Write(std::string_view bytes) {
  if (fd_ < 0) return;
  [[maybe_unused]] const auto written = ::write(fd_, bytes.data(), bytes.size());
}

}  // namespace quelmar::link
