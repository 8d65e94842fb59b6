#include "link/PortDirectory.h"

#include <cstdlib>

#include <unistd.h>

namespace quelmar::link {

std::filesystem::path PortDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::filesystem::path(runtime) / "quelmar" / "ports";
  return std::filesystem::path("/tmp") / ("quelmar-" + std::to_string(::getuid())) / "ports";
}

std::filesystem::path PortLink(int number) {
  return PortDirectory() / ("com" + std::to_string(number));
}

}  // namespace quelmar::link
