#include "platform/screen/terminal_text_display.h"

#include <unistd.h>

#include <cerrno>

#include "platform/screen/cp437.h"

namespace kalvo {

std::string RowToUtf8(const Screen& screen, int row) {
  std::string line;
  std::size_t kept = 0;  // length up to the last cell that is not blank
  for (int c = 1; c <= Screen::kCols; ++c) {
    const unsigned char ch = screen.At(row, c).ch;
    line += cp437::Glyph(ch);
    if (ch != ' ' && ch != 0) kept = line.size();
  }
  line.resize(kept);
  return line;
}

std::string ScreenToUtf8(const Screen& screen) {
  std::string text;
  std::size_t kept = 0;  // up to the last row that is not empty
  bool after_empty = false;
  for (int row = 1; row <= Screen::kRows; ++row) {
    std::string line = RowToUtf8(screen, row);
    // The rows a text window has not reached yet (most of a short run's
    // screen) would be a dozen empty lines in a log: one stands for them.
    if (line.empty() && after_empty) continue;
    after_empty = line.empty();
    text += line;
    text += '\n';
    if (!line.empty()) kept = text.size();
  }
  text.resize(kept);
  return text;
}

void TextDisplay::LineEnded(const Screen& screen, int row) {
  if (stream_lines_) Write(RowToUtf8(screen, row) + "\n");
}

void TextDisplay::Finish(const Screen& screen) {
  if (!stream_lines_) {
    Write(ScreenToUtf8(screen));
  } else if (screen.col() > 1) {
    Write(RowToUtf8(screen, screen.row()) + "\n");  // the last line, not yet ended
  }
}

void TextDisplay::Write(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace kalvo
