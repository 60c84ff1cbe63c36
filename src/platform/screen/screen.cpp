#include "platform/screen/screen.h"

#include <algorithm>

namespace kalvo {

Screen::Screen() {
  cells_.fill(Cell{});
  for (int r = 0; r < kRows; ++r) stored_row_[r] = static_cast<std::uint8_t>(r);
}

void Screen::Locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
  wrap_pending_ = false;
  ++generation_;
}

void Screen::SetColor(int fg, int bg) {
  fg_ = fg & 31;
  bg_ = bg & 15;
}

void Screen::Print(std::string_view text) {
  // Row by row: the cells up to column 80 take one attribute and the
  // bytes in turn, as PutChar would put them one at a time.
  Cell cell;
  cell.fg = static_cast<std::uint8_t>(fg_ & 15);
  cell.bg = static_cast<std::uint8_t>(bg_);
  cell.blink = fg_ >= 16;
  std::size_t at = 0;
  while (at < text.size()) {
    if (wrap_pending_) {
      wrap_pending_ = false;
      NewLine();
    }
    const std::size_t run = std::min<std::size_t>(kCols - col_ + 1, text.size() - at);
    Cell* out = &cells_[Index(row_, col_)];
    for (std::size_t i = 0; i < run; ++i) {
      cell.ch = static_cast<unsigned char>(text[at + i]);
      out[i] = cell;
    }
    at += run;
    col_ += static_cast<int>(run);
    if (col_ > kCols) {
      col_ = kCols;
      wrap_pending_ = true;
    }
  }
  ++generation_;
}

void Screen::PutChar(unsigned char ch) {
  if (wrap_pending_) {
    wrap_pending_ = false;
    NewLine();
  }
  Cell& cell = cells_[Index(row_, col_)];
  cell.ch = ch;
  cell.fg = static_cast<std::uint8_t>(fg_ & 15);
  cell.bg = static_cast<std::uint8_t>(bg_);
  // Colour 20 is kept whole in fg_ and split here: the cell gets colour 4 and blinks.
  cell.blink = fg_ >= 16;
  if (col_ == kCols) {
    wrap_pending_ = true;
  } else {
    ++col_;
  }
}

void Screen::NewLine() {
  wrap_pending_ = false;
  col_ = 1;
  // Below the window the cursor still steps down, but on row 25 it stays put and nothing scrolls.
  if (row_ == bottom_) {
    ScrollWindow();
  } else if (row_ < kRows) {
    ++row_;
  }
  ++generation_;
}

void Screen::ScrollWindow() {
  ++scrolls_;
  // Each row of the window shows the row below it; the top one's storage
  // becomes the new bottom row, blanked below.
  std::rotate(stored_row_.begin() + (top_ - 1), stored_row_.begin() + top_,
              stored_row_.begin() + bottom_);
  Cell blank;
  blank.fg = static_cast<std::uint8_t>(fg_ & 15);
  blank.bg = static_cast<std::uint8_t>(bg_);
  std::fill_n(&cells_[Index(bottom_, 1)], kCols, blank);
}

void Screen::SetTextWindow(int top, int bottom) {
  top_ = std::clamp(top, 1, kRows);
  // The clamped top_ is the lower limit, so the window has at least one row: 20 and 10 give row 20
  // alone.
  bottom_ = std::clamp(bottom, top_, kRows);
  Locate(top_, 1);
}

void Screen::ClearWindow() {
  Cell blank;
  blank.fg = static_cast<std::uint8_t>(fg_ & 15);
  blank.bg = static_cast<std::uint8_t>(bg_);
  for (int r = top_; r <= bottom_; ++r) std::fill_n(&cells_[Index(r, 1)], kCols, blank);
  Locate(top_, 1);
}

void Screen::ClearCells(int row, int col, int count) {
  if (row < 1 || row > kRows) return;
  col = std::max(col, 1);
  Cell blank;
  blank.fg = static_cast<std::uint8_t>(fg_ & 15);
  blank.bg = static_cast<std::uint8_t>(bg_);
  for (int c = col; c < col + count && c <= kCols; ++c) cells_[Index(row, c)] = blank;
  ++generation_;
}

void Screen::NextPrintZone() {
  // Zones start at columns 1, 15, 29, 43, 57 and 71. Within 14 columns of
  // the right edge (past column 66) a comma ends the line instead.
  if (NextPrintZoneEndsLine()) {
    NewLine();
    return;
  }
  // Column 15 gives 29 and column 66 gives 71, so the blanks never reach column 80 or set
  // wrap_pending_.
  const int next = ((col_ - 1) / 14 + 1) * 14 + 1;
  // The skipped cells are written as blanks, as PRINT with a comma does.
  while (col_ < next) PutChar(' ');
  ++generation_;
}

std::string Screen::RowText(int row) const { return TextAt(row, 1, kCols); }

std::string Screen::TextAt(int row, int col, int length) const {
  std::string text;
  if (row < 1 || row > kRows) return text;
  // Columns left of 1 use up length: col -2 with length 5 yields columns 1 and 2.
  for (int c = std::max(col, 1); c < col + length && c <= kCols; ++c) {
    text.push_back(static_cast<char>(cells_[Index(row, c)].ch));
  }
  return text;
}

}  // namespace kalvo
