// The port box's text as far as a device: the number "Com%d" reads, the name test, the device
// name, and its resolution through a port directory and a /sys of a few devices.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "link/PortNames.h"

namespace fs = std::filesystem;

namespace {

quelmar::link::PortCatalogue MakeCatalogue() {
  const fs::path root = fs::temp_directory_path() / "quelmar-fuzz-ports";
  fs::remove_all(root);
  fs::create_directories(root / "ports");
  for (const char* name : {"ttyUSB0", "ttyACM0", "ttyS0"}) {
    fs::create_directories(root / "sys" / name / "device");
    std::ofstream(root / "sys" / name / "type") << "4\n";
  }
  fs::create_symlink("/nonexistent", root / "ports" / "com2");
  fs::create_symlink(root / "sys", root / "ports" / "com12");
  quelmar::link::PortCatalogue::Roots roots{root / "ports", root / "sys", "/dev"};
  return quelmar::link::PortCatalogue(roots);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const quelmar::link::PortCatalogue catalogue = MakeCatalogue();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto number = quelmar::link::PortNumber(text);
  const bool named = quelmar::link::IsPortName(text);
  const std::string device = number ? quelmar::link::DeviceName(text, *number) : text;
  // Only a port's name leads to a device, with or without the long names' prefix.
  std::string_view plain = text;
  if (plain.starts_with("\\\\.\\")) plain.remove_prefix(4);
  if (catalogue.Resolve(device) && !named && !quelmar::link::IsPortName(plain)) std::abort();
  return 0;
}
