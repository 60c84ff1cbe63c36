// The keyboard's lock states (Caps, Num, Scroll) on the Linux virtual
// console, the one place where a program can switch them.
#pragma once

namespace kalvo {

/// Switches the lock states of the virtual console on `tty_fd` off.
/// Returns false, having done nothing, where the terminal does not allow
/// it (a terminal emulator, ssh, a pipe). Insert is a state of the
/// program's own field editor on Linux, so there is nothing to switch.
bool ClearLockStates(int tty_fd);

}  // namespace kalvo
