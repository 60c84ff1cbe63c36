#include "platform/keyboard/lock_states.h"

#include <sys/ioctl.h>

#if __has_include(<linux/kd.h>)
#include <linux/kd.h>
#endif

namespace kalvo {

bool ClearLockStates(int tty_fd) {
#if defined(KDGKBLED) && defined(KDSKBLED)
  char flags = 0;
  if (ioctl(tty_fd, KDGKBLED, &flags) != 0) return false;
  // The low three bits are the current Scroll, Num and Caps states; the
  // next three are the defaults, which stay.
  const unsigned long cleared = static_cast<unsigned char>(flags) & 0x70;
  return ioctl(tty_fd, KDSKBLED, cleared) == 0;
#else
  (void)tty_fd;
  return false;
#endif
}

}  // namespace kalvo
