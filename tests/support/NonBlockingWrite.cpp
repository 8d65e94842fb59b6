#include "NonBlockingWrite.h"

#include <stdexcept>
#include <string>

#include <poll.h>
#include <unistd.h>

namespace quelmar::testing {

void WriteAll(int fd, std::string_view bytes, std::chrono::milliseconds patience) {
  while (!bytes.empty()) {
    const auto n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    pollfd out{fd, POLLOUT, 0};
    if (::poll(&out, 1, static_cast<int>(patience.count())) <= 0) {
      throw std::runtime_error("the line took no bytes for " + std::to_string(patience.count()) +
                               " ms: nobody reads it");
    }
  }
}

}  // namespace quelmar::testing
