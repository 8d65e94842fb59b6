#pragma once

namespace quelmar::receiver {

// The output rate, in baud, of the terminal behind `fd` (for a pseudo-terminal master: the
// slave's, as its user set it), including rates POSIX has no constant for, such as 14400.
// 0 when it cannot be read.
unsigned ReadLineRate(int fd);

}  // namespace quelmar::receiver
