// Drawing the screen grid on an ANSI terminal as a pure function: from what
// the terminal shows and what it should show to the bytes that get it
// there, so only changed cells are sent and tests can check the result on
// a model terminal instead of a real one.
#pragma once

#include <array>
#include <string>

#include "platform/screen/screen.h"

namespace kalvo {

/// What a terminal shows of the screen: its cells and its cursor.
struct TerminalFrame {
  std::array<Cell, Screen::kRows * Screen::kCols> cells;
  int cursor_row = 1;
  int cursor_col = 1;
  bool cursor_visible = true;

  static TerminalFrame Of(const Screen& screen);
  const Cell& At(int row, int col) const { return cells[(row - 1) * Screen::kCols + (col - 1)]; }
  bool operator==(const TerminalFrame&) const = default;
};

struct TerminalSize {
  int rows = Screen::kRows;
  int cols = Screen::kCols;
  bool operator==(const TerminalSize&) const = default;
};

/// The rows and columns of the grid that fit on a terminal of `size`; a
/// terminal smaller than the grid keeps its last row for a notice.
TerminalSize VisiblePart(TerminalSize size);

/// The bytes that turn a terminal of `size` showing `shown` into one showing
/// `next`. Without `shown` (the contents are unknown) the terminal is
/// cleared and drawn whole, with a notice when it is smaller than 80 x 25.
///
/// Colours: a cell shows the look pc_colour.h gives its colours, the PC's
/// with blinking enabled (a stored background of 8-15 is the background 8
/// lower, blinking), in the 16 ANSI foregrounds and 8 backgrounds.
std::string RenderFrame(const TerminalFrame* shown, const TerminalFrame& next, TerminalSize size);

/// The select-graphic-rendition sequence for a cell's colours.
std::string CellAttributes(const Cell& cell);

/// Moves the cursor to (row, col), counted from 1.
std::string CursorTo(int row, int col);

}  // namespace kalvo
