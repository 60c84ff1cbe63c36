// The process's signals while a program runs on the real terminal. SIGTERM
// and SIGHUP restore the terminal from the handler and end the process with
// the signal; SIGINT and SIGWINCH only raise flags that the keyboard and the
// display look at between two steps of the program. SIGPIPE is ignored, so
// output to a closed pipe is a failed write.
#pragma once

#include <termios.h>

#include <string_view>

namespace kalvo::signals {

/// Installs the handlers.
void Install();
/// Puts the default handlers back.
void Uninstall();

/// What the SIGTERM/SIGHUP handler restores: the keyboard terminal `fd`
/// and its mode (nullptr: nothing to restore).
void SetTerminalMode(int fd, const termios* mode);
/// Bytes the handler writes to `fd` to leave the display tidy (colours
/// reset, cursor shown, below the picture). At most 127 bytes are kept.
void SetExitBytes(int fd, std::string_view bytes);

/// A line the SIGTERM/SIGHUP handler writes to standard error after the
/// exit bytes, so that a run stopped in the middle of a wait says what it
/// waited for; empty for none. At most 511 bytes are kept.
void SetLastWords(std::string_view line);

/// True once after SIGINT arrived.
bool TakeInterrupt();
/// True once after the terminal was resized.
bool TakeResize();

}  // namespace kalvo::signals
