#include "decode/NmeaLog.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quelmar::decode {

NmeaLog::~NmeaLog() {
  Close();
}

Result<> NmeaLog::Open(const std::string& path) {
  Close();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Failure{path + ": " + std::strerror(errno)};
  // Other programs may read the log while it is written, but a cooperating writer is kept out.
  ::flock(fd, LOCK_EX | LOCK_NB);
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

}  // namespace quelmar::decode
