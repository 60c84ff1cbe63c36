// PAUSE at a terminal: one key, read without echo and without waiting for
// Enter, as DOS read it.
#pragma once

namespace kalvo {

/// Waits for one key on terminal `fd` (the rest of a function key's escape
/// sequence is taken with it). Ctrl-C still raises SIGINT, which ends the
/// wait: returns false then, or when no key could be read.
bool WaitForKey(int fd);

}  // namespace kalvo
