// The text console the programs draw on: the screen grid, kept on a
// display, with trapped keys serviced before every operation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/screen/display.h"
#include "platform/screen/screen.h"
#include "platform/trap_service.h"

namespace kalvo {

/// A text at its place of the screen, in its colours: one entry of a
/// fixed screen laid out as a table.
struct PlacedText {
  int row;
  int col;
  int fg;
  int bg;
  std::string_view text;
};

class Console {
 public:
  explicit Console(Display& display) : display_(display) {}

  /// Trapped keys are serviced before each operation.
  void SetTrapService(TrapService* traps) { traps_ = traps; }

  void Locate(int row, int col) {
    Service();
    const int from = screen_.row();
    screen_.Locate(row, col);
    // Moving within the rows of the line being printed (to put a count
    // into it) keeps that line; anywhere else a new one begins.
    if (screen_.row() < line_start_ || screen_.row() > from) line_start_ = screen_.row();
  }
  void SetColor(int fg, int bg) {
    Service();
    screen_.SetColor(fg, bg);
  }
  void Print(std::string_view text) {
    Service();
    const std::uint64_t scrolls = screen_.scrolls();
    screen_.Print(text);
    // A line that wrapped on the bottom row moved up with the window.
    if (screen_.scrolls() != scrolls && line_start_ >= screen_.window_top()) {
      const auto moved = static_cast<int>(screen_.scrolls() - scrolls);
      line_start_ = std::max(screen_.window_top(), line_start_ - moved);
    }
    display_.Refresh(screen_);
  }
  /// Prints at (row, col) without a line end.
  void PrintAt(int row, int col, std::string_view text) {
    Locate(row, col);
    Print(text);
  }
  /// Prints at (row, col) in the colours given, which stay current for
  /// what is printed next.
  void PrintAt(int row, int col, int fg, int bg, std::string_view text) {
    Locate(row, col);
    SetColor(fg, bg);
    Print(text);
  }
  /// Prints from `col` of the cursor's row and ends the line, so a display
  /// that logs lines gets it as one.
  void LineAt(int col, std::string_view text) {
    Locate(screen_.row(), col);
    PrintLine(text);
  }
  /// Draws the texts of a fixed screen in their order (a later text covers
  /// an earlier one); the cursor and colours of the last stay.
  void PrintTexts(std::span<const PlacedText> texts) {
    for (const PlacedText& t : texts) PrintAt(t.row, t.col, t.fg, t.bg, t.text);
  }
  void PrintTexts(std::initializer_list<PlacedText> texts) {
    PrintTexts(std::span<const PlacedText>(texts.begin(), texts.size()));
  }
  void NewLine() {
    Service();
    EndLine();
    display_.Refresh(screen_);
  }
  void PrintLine(std::string_view text) {
    Print(text);
    NewLine();
  }
  void SetTextWindow(int top, int bottom) {
    Service();
    screen_.SetTextWindow(top, bottom);
    line_start_ = screen_.row();
  }
  void ResetTextWindow() {
    Service();
    screen_.ResetTextWindow();
    line_start_ = screen_.row();
  }
  void ClearWindow() {
    Service();
    screen_.ClearWindow();
    line_start_ = screen_.row();
    display_.Refresh(screen_);
  }
  void ClearCells(int row, int col, int count) {
    Service();
    screen_.ClearCells(row, col, count);
    display_.Refresh(screen_);
  }
  void NextPrintZone() {
    Service();
    if (screen_.NextPrintZoneEndsLine()) {
      EndLine();
    } else {
      screen_.NextPrintZone();
    }
    display_.Refresh(screen_);
  }
  void SetCursorVisible(bool visible) {
    Service();
    screen_.SetCursorVisible(visible);
    display_.Refresh(screen_);
  }

  int row() const { return screen_.row(); }
  int col() const { return screen_.col(); }
  const Screen& screen() const { return screen_; }

  /// Draws the screen now (before a wait, a pause, at exit).
  void Present() { display_.Present(screen_); }
  /// Draws the screen if the display's rate allows.
  void Refresh() { display_.Refresh(screen_); }
  /// The program ends: the rows of a line that wrapped but was not ended
  /// reach a display that logs lines, then the display shows its last
  /// picture.
  void Finish() {
    for (int r = line_start_; r < screen_.row(); ++r) display_.LineEnded(screen_, r);
    display_.Finish(screen_);
  }

 private:
  /// Tells the display about every row of the line being ended (a long
  /// line wrapped onto several), then ends it.
  void EndLine() {
    for (int r = std::min(line_start_, screen_.row()); r <= screen_.row(); ++r) {
      display_.LineEnded(screen_, r);
    }
    screen_.NewLine();
    line_start_ = screen_.row();
  }

  void Service() {
    if (traps_ != nullptr) traps_->ServiceTraps();
  }

  Screen screen_;
  Display& display_;
  TrapService* traps_ = nullptr;
  int line_start_ = 1;  // the row where the line being printed began
};

}  // namespace kalvo
