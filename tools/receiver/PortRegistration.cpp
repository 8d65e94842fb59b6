#include "PortRegistration.h"

#include <stdexcept>
#include <system_error>

#include <sys/stat.h>

#include "link/PortDirectory.h"

namespace quelmar::receiver {
namespace {

namespace fs = std::filesystem;

// The directory and its parent are private to the user: a link there decides which device the
// program opens.
void MakePrivateDirectory(const fs::path& directory) {
  for (const fs::path& dir : {directory.parent_path(), directory}) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
      throw std::runtime_error("cannot create " + dir.string() + ": " +
                               std::error_code(errno, std::generic_category()).message());
    }
  }
}

}  // namespace

PortRegistration::PortRegistration(int number, const fs::path& device)
    : number_(number), link_(link::PortLink(number)), device_(device) {
  MakePrivateDirectory(link::PortDirectory());
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(link_, error))) {
    const fs::path held = fs::read_symlink(link_, error);
    // A link left by a receiver that did not end cleanly names a device that has gone.
    if (fs::exists(held, error)) {
      throw std::runtime_error(link_.string() + " already names " + held.string() +
                               " (another receiver?); choose another --port or remove the link");
    }
    fs::remove(link_, error);
  }
  fs::create_symlink(device_, link_, error);
  if (error) {
    throw std::runtime_error("cannot create " + link_.string() + ": " + error.message());
  }
}

PortRegistration::~PortRegistration() {
  std::error_code error;
  if (fs::read_symlink(link_, error) == device_) fs::remove(link_, error);
}

}  // namespace quelmar::receiver
