#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quelmar::link {

// A process that holds a device open.
struct PortHolder {
  int pid;
  std::string name;  // as the process calls itself (its comm)
};

// The other processes, among those whose descriptors this user may see under `proc`, that hold
// `device` open: a ModemManager probe or a second terminal reads the same bytes, and neither
// takes a lock. This process is not one of them, nor a process that holds the master side of
// the same pseudo-terminal (the virtual receiver, which is the line's other end).
std::vector<PortHolder> OtherHolders(const std::filesystem::path& device,
                                     const std::filesystem::path& proc = "/proc");

// "/dev/ttyUSB0 is open in ModemManager (pid 812)", the holders joined by ", ".
std::string HoldersText(const std::filesystem::path& device,
                        const std::vector<PortHolder>& holders);

}  // namespace quelmar::link
