#pragma once

#include <string>

namespace quelmar::testing {

// Makes the terminal behind `fd` raw (8N1, no echo, no translation) at `baud`, which may be a
// rate POSIX has no constant for: what the program does to its serial port.
bool SetRawAtRate(int fd, unsigned baud);

// Every setting of the terminal behind `fd` (flags, control characters, both rates), as bytes
// to compare.
std::string TerminalSettings(int fd);

}  // namespace quelmar::testing
