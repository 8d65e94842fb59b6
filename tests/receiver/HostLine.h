#pragma once

namespace quelmar::testing {

// Makes the terminal behind `fd` raw (8N1, no echo, no translation) at `baud`, which may be a
// rate POSIX has no constant for: what the program does to its serial port.
bool SetRawAtRate(int fd, unsigned baud);

}  // namespace quelmar::testing
