/*
 * Turns the difference between two screen pictures into the escape sequences and glyphs that
 * update an ANSI terminal. TerminalFrame::Of copies a live screen, VisiblePart decides how much of
 * it fits, and RenderFrame walks that part row by row, sending the cells that differ. On the way
 * it tracks where the terminal's cursor is and which colours are set, to leave out needless moves
 * and colour changes. Nothing is kept between calls, so the caller hands in the frame shown last.
 */
#include "platform/screen/terminal_render.h"

#include <algorithm>

#include "platform/screen/cp437.h"
#include "platform/screen/pc_colour.h"

namespace kalvo {

namespace {

ShownColour LookOf(const Cell& cell) { return ShownColourOf(cell.fg, cell.bg, cell.blink); }

// The look of a cell's colours as one number, so that equal looks need no
// new sequence.
int Look(const Cell& cell) {
  const ShownColour look = LookOf(cell);
  // Foreground 15 on background 1, blinking, gives 15 + 16 + 128 = 159. No look is negative, which
  // leaves -1 free as RenderFrame's unknown pen.
  return look.foreground | (look.background << 4) | (look.blink ? 0x80 : 0);
}

}  // namespace

TerminalFrame TerminalFrame::Of(const Screen& screen) {
  TerminalFrame frame;
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) {
      frame.cells[(r - 1) * Screen::kCols + (c - 1)] = screen.At(r, c);
    }
  }
  frame.cursor_row = screen.row();
  frame.cursor_col = screen.col();
  frame.cursor_visible = screen.cursor_visible();
  return frame;
}

TerminalSize VisiblePart(TerminalSize size) {
  TerminalSize part{std::min(size.rows, Screen::kRows), std::min(size.cols, Screen::kCols)};
  const bool small = size.rows < Screen::kRows || size.cols < Screen::kCols;
  // A 24x80 terminal shows 23 grid rows and a 25x60 one shows 24, with the notice below them. A
  // 30x60 one has rows to spare, so all 25 stay.
  if (small && size.rows <= Screen::kRows) part.rows = std::max(0, size.rows - 1);
  return part;
}

std::string CursorTo(int row, int col) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

std::string CellAttributes(const Cell& cell) {
  const ShownColour look = LookOf(cell);
  std::string sgr = "\x1b[0;" + AnsiColourParameters(look);
  if (look.blink) sgr += ";5";
  sgr += "m";
  return sgr;
}

std::string RenderFrame(const TerminalFrame* shown, const TerminalFrame& next, TerminalSize size) {
  const TerminalSize part = VisiblePart(size);
  std::string out;
  if (shown == nullptr) out += "\x1b[0m\x1b[H\x1b[2J";

  int pen = -1;  // the look the terminal writes with; unknown at first
  int at_row = -1;
  int at_col = -1;  // where the terminal's cursor is, when known
  bool drew = false;
  for (int r = 1; r <= part.rows; ++r) {
    for (int c = 1; c <= part.cols; ++c) {
      const Cell& cell = next.At(r, c);
      if (shown != nullptr && shown->At(r, c) == cell) continue;
      if (!drew) {
        out += "\x1b[?25l";  // no cursor flickering over the picture while drawing
        drew = true;
      }
      // A short run of unchanged cells in the same colours costs fewer
      // bytes to rewrite than a cursor move.
      if (at_row == r && at_col < c && c - at_col <= 4) {
        bool rewrite = true;
        // With the cursor at column 6 and the next change at 9, columns 6 to 8 are resent only if
        // they all have the pen's look, because no colour sequence is sent for them.
        for (int k = at_col; k < c; ++k) rewrite = rewrite && Look(next.At(r, k)) == pen;
        if (rewrite) {
          for (int k = at_col; k < c; ++k) out += cp437::Glyph(next.At(r, k).ch);
          at_col = c;
        }
      }
      if (at_row != r || at_col != c) out += CursorTo(r, c);
      const int look = Look(cell);
      if (look != pen) {
        out += CellAttributes(cell);
        pen = look;
      }
      out += cp437::Glyph(cell.ch);
      at_row = r;
      at_col = c + 1;
      if (at_col > size.cols) at_row = -1;  // the terminal's wrap state is not ours to guess
    }
  }

  if (shown == nullptr && (size.rows < Screen::kRows || size.cols < Screen::kCols)) {
    std::string notice = "Terminal " + std::to_string(size.cols) + "x" + std::to_string(size.rows) +
                         " is smaller than 80x25: the screen is clipped.";
    if (static_cast<int>(notice.size()) > size.cols) notice.resize(std::max(0, size.cols));
    if (size.rows >= 1) out += CursorTo(part.rows + 1, 1) + "\x1b[0;7m" + notice + "\x1b[0m";
    pen = -1;
    drew = true;
  }

  const bool cursor_moved = shown == nullptr || shown->cursor_row != next.cursor_row ||
                            shown->cursor_col != next.cursor_col ||
                            shown->cursor_visible != next.cursor_visible;
  // Drawing leaves the cursor hidden and after the last glyph, so it is placed again even when its
  // own position has not changed.
  if (drew || cursor_moved) {
    const bool inside = next.cursor_row <= part.rows && next.cursor_col <= part.cols;
    if (next.cursor_visible && inside) {
      out += CursorTo(next.cursor_row, next.cursor_col) + "\x1b[?25h";
    } else if (!drew) {
      out += "\x1b[?25l";
    }
  }
  return out;
}

}  // namespace kalvo
