// The one model terminal of the tests: it interprets the few sequences the
// programs send (cursor moves, clears, colours, cursor visibility) and
// UTF-8 text, so tests check what a terminal would show instead of exact
// bytes: as a grid of cells for the full-screen console, and as a
// transcript for output read line by line (kvview's coloured files).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo::testing {

class TerminalModel {
 public:
  struct Cell {
    std::string glyph = " ";
    int fg = 7;  ///< ANSI colour number 0-15 (8-15 bright, from SGR 90-97)
    int bg = 0;  ///< ANSI colour number 0-7
    bool blink = false;
    bool reverse = false;
  };

  TerminalModel(int rows, int cols) : rows_(rows), cols_(cols), cells_(rows * cols) {}

  void Feed(std::string_view bytes) {
    for (unsigned char b : bytes) FeedByte(b);
  }

  const Cell& At(int row, int col) const { return cells_[(row - 1) * cols_ + (col - 1)]; }
  /// The glyphs of `length` cells of a row from `col`.
  std::string Text(int row, int col, int length) const {
    std::string s;
    for (int c = col; c < col + length && c <= cols_; ++c) s += At(row, c).glyph;
    return s;
  }
  int row() const { return row_; }
  int col() const { return col_; }
  bool cursor_visible() const { return cursor_visible_; }
  /// True if text ever ran past the right edge (a garbled picture).
  bool wrapped() const { return wrapped_; }
  /// What was shown as a stream: the text as fed, and before the text it
  /// colours each change of colour as a tag in the PC's colour numbers,
  /// "{X1F}" for 15 on 1 (blink as a background 8 higher, as the @X codes
  /// write it) or "{-}" for the terminal's own colours; "<CLS>" for a
  /// cleared screen, "<smear>" for a line end sent while a colour was set
  /// (the colour runs on to the edge), and "<colours left set>" at the end
  /// when the last colour was never reset.
  std::string Transcript() const { return transcript_ + (PenSet() ? "<colours left set>" : ""); }
  /// Sequences this model does not know.
  const std::vector<std::string>& unknown() const { return unknown_; }

 private:
  void FeedByte(unsigned char b) {
    if (!in_escape_ && b != 0x1b) Transcribe(b);
    if (in_escape_) {
      seq_.push_back(static_cast<char>(b));
      if (seq_.size() == 1 && b != '[') return Unknown();
      if (seq_.size() > 1 && b >= 0x40 && b <= 0x7E) Run();
      return;
    }
    if (utf8_left_ > 0) {
      glyph_.push_back(static_cast<char>(b));
      if (--utf8_left_ == 0) Put(glyph_);
      return;
    }
    if (b == 0x1b) {
      in_escape_ = true;
      seq_.clear();
    } else if (b == '\r') {
      col_ = 1;
      pending_wrap_ = false;
    } else if (b == '\n') {
      if (row_ < rows_) ++row_;
      pending_wrap_ = false;
    } else if (b == 0x18 || b == '\a') {
      // cancel and bell: nothing to show
    } else if (b >= 0xC0) {
      glyph_.assign(1, static_cast<char>(b));
      utf8_left_ = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    } else if (b >= 0x20 && b < 0x7F) {
      Put(std::string(1, static_cast<char>(b)));
    } else {
      unknown_.push_back("byte " + std::to_string(b));
    }
  }

  bool PenSet() const { return fg_set_ || bg_set_ || pen_.blink; }

  void Transcribe(unsigned char b) {
    if (b == '\n') {
      if (PenSet()) transcript_ += "<smear>";
    } else if (utf8_left_ == 0) {
      TagNow();
    }
    transcript_.push_back(static_cast<char>(b));
  }

  /// The tag of the colours in force, written when it differs from the last.
  void TagNow() {
    // The ANSI colours red, yellow, blue and cyan are the PC's 4, 6, 1 and 3.
    static constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string tag = "{-}";
    if (PenSet()) {
      const int fg = fg_set_ ? kPcOfAnsi[pen_.fg % 8] + (pen_.fg >= 8 ? 8 : 0) : 7;
      const int bg = (bg_set_ ? kPcOfAnsi[pen_.bg % 8] : 0) + (pen_.blink ? 8 : 0);
      tag = std::string("{X") + kHex[bg] + kHex[fg] + "}";
    }
    if (tag != last_tag_) transcript_ += tag;
    last_tag_ = tag;
  }

  void Put(const std::string& glyph) {
    if (pending_wrap_) {
      wrapped_ = true;
      pending_wrap_ = false;
      col_ = 1;
      if (row_ < rows_) ++row_;
    }
    Cell& cell = cells_[(row_ - 1) * cols_ + (col_ - 1)];
    cell = pen_;
    cell.glyph = glyph;
    if (col_ == cols_) {
      pending_wrap_ = true;
    } else {
      ++col_;
    }
  }

  std::vector<int> Params(std::string_view text) const {
    std::vector<int> params;
    int value = 0;
    bool any = false;
    for (char c : text) {
      if (c == ';') {
        params.push_back(any ? value : 0);
        value = 0;
        any = false;
      } else if (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        any = true;
      }
    }
    params.push_back(any ? value : 0);
    return params;
  }

  void Run() {
    in_escape_ = false;
    const char final = seq_.back();
    const std::string body = seq_.substr(1, seq_.size() - 2);
    if (body == "?25" && (final == 'l' || final == 'h')) {
      cursor_visible_ = final == 'h';
    } else if (final == 'H') {
      std::vector<int> p = Params(body);
      row_ = std::max(1, p[0]);
      col_ = p.size() > 1 ? std::max(1, p[1]) : 1;
      if (row_ > rows_ || col_ > cols_) unknown_.push_back("cursor outside: " + seq_);
      row_ = std::min(row_, rows_);
      col_ = std::min(col_, cols_);
      pending_wrap_ = false;
    } else if (final == 'J' && body == "2") {
      TagNow();
      transcript_ += "<CLS>";
      for (Cell& c : cells_) c = Cell{" ", 7, 0, false, false};
    } else if (final == 'm') {
      for (int p : Params(body)) {
        if (p == 0)
          pen_ = Cell{}, fg_set_ = bg_set_ = false;
        else if (p >= 30 && p <= 37)
          pen_.fg = p - 30, fg_set_ = true;
        else if (p >= 90 && p <= 97)
          pen_.fg = p - 90 + 8, fg_set_ = true;
        else if (p >= 40 && p <= 47)
          pen_.bg = p - 40, bg_set_ = true;
        else if (p == 5)
          pen_.blink = true;
        else if (p == 7)
          pen_.reverse = true;
        else
          unknown_.push_back("sgr " + std::to_string(p));
      }
    } else {
      Unknown();
    }
  }

  void Unknown() {
    in_escape_ = false;
    unknown_.push_back(seq_);
  }

  int rows_;
  int cols_;
  std::vector<Cell> cells_;
  int row_ = 1;
  int col_ = 1;
  bool pending_wrap_ = false;
  bool wrapped_ = false;
  bool cursor_visible_ = true;
  Cell pen_;
  bool fg_set_ = false;  ///< colours given since the last reset
  bool bg_set_ = false;
  std::string transcript_;
  std::string last_tag_ = "{-}";
  bool in_escape_ = false;
  std::string seq_;
  std::string glyph_;
  int utf8_left_ = 0;
  std::vector<std::string> unknown_;
};

}  // namespace kalvo::testing
