// Where the screen grid is shown: a terminal, or nowhere (headless).
#pragma once

#include "platform/screen/screen.h"

namespace kalvo {

class Display {
 public:
  virtual ~Display() = default;
  /// The grid changed; draw it if the display's rate allows.
  virtual void Refresh(const Screen& screen) = 0;
  /// Draw now: before a key wait, a pause, and at exit.
  virtual void Present(const Screen& screen) = 0;
  /// A line on `row` is about to be ended (before any scrolling), for a
  /// display that keeps a running log of lines.
  virtual void LineEnded(const Screen& /*screen*/, int /*row*/) {}
  /// The program ends: leave the final screen where the user sees it (on
  /// the terminal, or printed as text).
  virtual void Finish(const Screen& /*screen*/) {}
};

}  // namespace kalvo
