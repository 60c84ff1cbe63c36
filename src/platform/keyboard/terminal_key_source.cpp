/*
 * Switches the terminal's lock keys off, ignoring whether the console allowed it.
 */
#include "platform/keyboard/terminal_key_source.h"

#include "platform/keyboard/lock_states.h"

namespace kalvo {

void TerminalKeySource::ClearLockStates() { kalvo::ClearLockStates(fd_); }

}  // namespace kalvo
