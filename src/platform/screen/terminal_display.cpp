#include "platform/screen/terminal_display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/clock.h"
#include "platform/signals.h"

namespace kalvo {

TerminalDisplay::TerminalDisplay(int fd) : fd_(fd) { CheckSize(); }

void TerminalDisplay::CheckSize() {
  winsize ws{};
  TerminalSize size;  // 80 x 25 when the terminal does not say
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    size = TerminalSize{ws.ws_row, ws.ws_col};
  }
  if (size != size_) shown_.reset();
  size_ = size;
  signals::SetExitBytes(fd_, ExitBytes());
}

std::string TerminalDisplay::ExitBytes() const {
  // CAN first ends any sequence a signal may have cut short.
  const TerminalSize part = VisiblePart(size_);
  const bool notice = part.rows < Screen::kRows || part.cols < Screen::kCols;
  const int last_row = std::max(1, part.rows + (notice ? 1 : 0));
  return "\x18\x1b[0m" + CursorTo(last_row, 1) + "\r\n\x1b[?25h";
}

void TerminalDisplay::Start() {
  // As many line ends as the terminal has rows push what it showed into
  // its scroll-back instead of erasing it.
  Write(std::string(static_cast<std::size_t>(size_.rows), '\n'));
  shown_.reset();
}

void TerminalDisplay::Refresh(const Screen& screen) {
  if (signals::TakeResize()) CheckSize();
  if (shown_ && screen.generation() == drawn_generation_) return;
  if (SteadyMs() - last_draw_ms_ < kMinFrameMs) return;
  Draw(screen);
}

void TerminalDisplay::Present(const Screen& screen) {
  if (signals::TakeResize()) CheckSize();
  if (shown_ && screen.generation() == drawn_generation_) return;
  Draw(screen);
}

void TerminalDisplay::Draw(const Screen& screen) {
  TerminalFrame next = TerminalFrame::Of(screen);
  Write(RenderFrame(shown_ ? &*shown_ : nullptr, next, size_));
  shown_ = next;
  drawn_generation_ = screen.generation();
  last_draw_ms_ = SteadyMs();
}

void TerminalDisplay::Finish(const Screen& screen) { Release(screen); }

void TerminalDisplay::Release(const Screen& screen) {
  Present(screen);
  Write(ExitBytes().substr(1));
  shown_.reset();
}

void TerminalDisplay::Write(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone; nothing to show it on
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace kalvo
