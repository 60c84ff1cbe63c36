// The 80 x 25 colour text screen of a PC, with the text-mode semantics the
// programs were written for: a cursor, a current colour, a text window that
// scrolls, a wrap that waits at column 80, and 14-column print zones.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kalvo {

/// One character cell: a CP437 byte and its attribute.
struct Cell {
  unsigned char ch = ' ';
  std::uint8_t fg = 7;  ///< 0-15
  std::uint8_t bg = 0;  ///< 0-15 as stored; 8-15 may be shown bright or reduced
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Screen();

  /// Puts the cursor at (row, col), both counted from 1. Out-of-range
  /// values are clamped to the screen.
  void Locate(int row, int col);
  int row() const { return row_; }
  int col() const { return col_; }

  /// Sets the colour for what is printed next. A foreground of 16-31 is the
  /// colour 16 lower, blinking.
  void SetColor(int fg, int bg);
  int fg() const { return fg_; }
  int bg() const { return bg_; }

  /// Prints the bytes at the cursor without a line end. Every byte is a
  /// glyph (control bytes too); wrapping at column 80 waits for the next
  /// character, so a full line followed by NewLine advances one row.
  void Print(std::string_view text);
  /// Ends the line: the cursor goes to column 1 of the next row; on the
  /// bottom row of the text window the window scrolls up one row.
  void NewLine();

  /// Makes rows top..bottom the text window and puts the cursor on its
  /// first row, column 1 (as VIEW PRINT does).
  void SetTextWindow(int top, int bottom);
  /// The whole screen becomes the text window.
  void ResetTextWindow() { SetTextWindow(1, kRows); }
  int window_top() const { return top_; }
  int window_bottom() const { return bottom_; }

  /// Clears the text window in the current background colour and puts the
  /// cursor at its top left.
  void ClearWindow();
  /// Blanks `count` cells of `row` from `col` in the current colour; the
  /// cursor does not move.
  void ClearCells(int row, int col, int count);

  /// Moves to the next 14-column print zone (columns 1, 15, 29, 43, 57,
  /// 71), writing blanks over the cells it passes; past column 66 it ends
  /// the line instead.
  void NextPrintZone();

  void SetCursorVisible(bool visible) {
    cursor_visible_ = visible;
    ++generation_;
  }
  bool cursor_visible() const { return cursor_visible_; }

  const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }
  /// The 80 characters of a row as CP437 bytes.
  std::string RowText(int row) const;
  /// `length` characters of a row from `col`.
  std::string TextAt(int row, int col, int length) const;

  /// Counts every change, so a display can tell whether to redraw.
  std::uint64_t generation() const { return generation_; }
  /// Counts the scrolls of the text window.
  std::uint64_t scrolls() const { return scrolls_; }
  /// True when NextPrintZone would end the line instead of moving along it.
  bool NextPrintZoneEndsLine() const { return wrap_pending_ || col_ > kCols - 14; }

 private:
  int Index(int row, int col) const { return stored_row_[row - 1] * kCols + (col - 1); }
  void PutChar(unsigned char ch);
  void ScrollWindow();

  std::array<Cell, kRows * kCols> cells_;
  /// Where each screen row's cells are stored: a scroll moves the rows of
  /// the window by turning this list, not by copying their cells (the
  /// generator's list scrolls once for every directory).
  std::array<std::uint8_t, kRows> stored_row_;
  int row_ = 1;
  int col_ = 1;
  bool wrap_pending_ = false;  // a character landed in column 80
  int fg_ = 7;
  int bg_ = 0;
  int top_ = 1;
  int bottom_ = kRows;
  bool cursor_visible_ = true;
  std::uint64_t generation_ = 0;
  std::uint64_t scrolls_ = 0;
};

}  // namespace kalvo
