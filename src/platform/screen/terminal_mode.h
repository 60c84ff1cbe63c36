// The keyboard terminal's mode: raw (every key at once, no echo, Ctrl-C as
// a byte) while a program runs, and as it was found whenever the program
// leaves it, for good or for a child program.
#pragma once

#include <termios.h>

namespace kalvo {

class TerminalMode {
 public:
  TerminalMode() = default;
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;
  ~TerminalMode() { Restore(); }

  /// Saves the mode of terminal `fd` and switches it to raw input. Returns
  /// false (and changes nothing) when `fd` is not a terminal.
  bool EnterRaw(int fd);
  /// Puts the saved mode back; raw again with Reenter.
  void Restore();
  void Reenter();

  bool active() const { return fd_ >= 0; }
  const termios& saved() const { return saved_; }

 private:
  int fd_ = -1;
  bool raw_ = false;
  termios saved_{};
  termios raw_mode_{};
};

}  // namespace kalvo
