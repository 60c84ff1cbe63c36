// The screen grid drawn on the ANSI terminal that is standard output: only
// changed cells are sent, at most about 30 times a second while a program
// is busy, and always when it is about to wait.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/screen/display.h"
#include "platform/screen/terminal_render.h"

namespace kalvo {

class TerminalDisplay : public Display {
 public:
  /// The shortest time between two drawings while a program is busy.
  static constexpr int kMinFrameMs = 33;

  explicit TerminalDisplay(int fd);

  /// Makes room: what the terminal showed scrolls up into its history,
  /// and the next drawing is whole.
  void Start();
  void Refresh(const Screen& screen) override;
  void Present(const Screen& screen) override;
  /// Draws the last picture, then leaves the cursor on a fresh line below
  /// it with the colours reset, so the shell prompt starts there.
  void Finish(const Screen& screen) override;
  /// Hands the terminal to another program: the picture stays, the cursor
  /// goes below it. Start() takes it back.
  void Release(const Screen& screen);

  /// The bytes that leave the terminal tidy below the picture; also what a
  /// SIGTERM handler writes.
  std::string ExitBytes() const;

 private:
  void CheckSize();
  void Draw(const Screen& screen);
  void Write(const std::string& bytes);

  int fd_;
  TerminalSize size_;
  std::optional<TerminalFrame> shown_;
  std::uint64_t drawn_generation_ = 0;
  std::int64_t last_draw_ms_ = -1000;
};

}  // namespace kalvo
