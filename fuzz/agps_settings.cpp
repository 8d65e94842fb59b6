// The assistance-server settings file: any text, read as the installed file and as the user's
// own (private) file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "agps/AgpsSettings.h"
#include "text/Result.h"

using namespace quelmar;

namespace {

// The input as a file, in memory: its name under /proc/self/fd opens it like any other.
std::string AsFile(const std::uint8_t* data, std::size_t size) {
  static const int fd = ::memfd_create("agps.conf", MFD_CLOEXEC);
  if (fd < 0 || ::ftruncate(fd, 0) != 0) std::abort();
  if (size > 0 && ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  ::fchmod(fd, 0600);
  return "/proc/self/fd/" + std::to_string(fd);
}

// Any file ends in settings that name a URL, or a server and a port that exists, or in the
// reason it cannot be used; never in an exception.
void Load(const agps::AgpsSettingsFiles& files) {
  const auto settings = agps::LoadAgpsSettings(files);
  if (!settings) {
    if (settings.error().message.empty()) std::abort();
    return;
  }
  if (!settings->url.empty()) return;
  if (settings->server.empty() || settings->port <= 0 || settings->port > 65535) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = AsFile(data, size);
  Load({{}, file});
  Load({file, {}});
  return 0;
}
