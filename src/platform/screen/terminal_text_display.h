// The display when standard output is not a terminal (cron, a pipe, a
// file): no escape codes; the final screen is printed at exit as plain
// UTF-8 text, or, for a running report, every line as it is ended.
#pragma once

#include <string>

#include "platform/screen/display.h"

namespace kalvo {

/// The screen as UTF-8 text, a line per row with trailing blanks removed,
/// trailing empty rows left out and each run of empty rows between others
/// shown as one empty line.
std::string ScreenToUtf8(const Screen& screen);
/// One row as UTF-8 text without trailing blanks.
std::string RowToUtf8(const Screen& screen, int row);

class TextDisplay : public Display {
 public:
  TextDisplay(int fd, bool stream_lines) : fd_(fd), stream_lines_(stream_lines) {}

  void Refresh(const Screen&) override {}
  void Present(const Screen&) override {}
  void LineEnded(const Screen& screen, int row) override;
  void Finish(const Screen& screen) override;

 private:
  void Write(const std::string& text);

  int fd_;
  bool stream_lines_;
};

}  // namespace kalvo
