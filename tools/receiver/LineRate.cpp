// termios2 comes from the kernel's headers, which clash with <termios.h>: this file includes
// only them.
#include "LineRate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace quelmar::receiver {

unsigned ReadLineRate(int fd) {
  struct termios2 settings {};
  if (::ioctl(fd, TCGETS2, &settings) != 0) return 0;
  return settings.c_ospeed;
}

}  // namespace quelmar::receiver
