// The assistance-server settings file: any text, read as the installed file and as the user's
// own (private) file. A file the parser cannot use must end in its one error, never in anything
// else; a file it accepts must name a server and a port that exists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "agps/AgpsSettings.h"
#include "ui/Error.h"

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

void Load(const agps::AgpsSettingsFiles& files) {
  try {
    const agps::AgpsSettings settings = agps::LoadAgpsSettings(files);
    if (settings.server.empty() || settings.port <= 0 || settings.port > 65535) std::abort();
  } catch (const Error&) {
    // the one outcome for a file that cannot be used
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = AsFile(data, size);
  Load({{}, file});
  Load({file, {}});
  return 0;
}
