#pragma once

#include <filesystem>
#include <string>

namespace quelmar::link {

// Where ComN names can be pinned to devices: a link "comN" here names the device that ComN
// opens. $XDG_RUNTIME_DIR/quelmar/ports, or /tmp/quelmar-<uid>/ports without it. The virtual
// receiver registers itself here.
std::filesystem::path PortDirectory();

// The link for port number n in the port directory: "com<n>".
std::filesystem::path PortLink(int number);

}  // namespace quelmar::link
