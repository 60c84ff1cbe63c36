// The text console the programs draw on: the screen grid, kept on a
// display, with trapped keys serviced before every operation.
#pragma once

#include <string_view>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace kalvo {

class Console {
 public:
  explicit Console(Display& display) : display_(display) {}

  /// Trapped keys are serviced before each operation.
  void SetTrapService(TrapService* traps) { traps_ = traps; }

  void Locate(int row, int col) {
    Service();
    screen_.Locate(row, col);
  }
  void SetColor(int fg, int bg) {
    Service();
    screen_.SetColor(fg, bg);
  }
  void Print(std::string_view text) {
    Service();
    screen_.Print(text);
    display_.Refresh(screen_);
  }
  /// Prints at (row, col) without a line end.
  void PrintAt(int row, int col, std::string_view text) {
    Locate(row, col);
    Print(text);
  }
  void NewLine() {
    Service();
    display_.LineEnded(screen_, screen_.row());
    screen_.NewLine();
    display_.Refresh(screen_);
  }
  void PrintLine(std::string_view text) {
    Print(text);
    NewLine();
  }
  void SetTextWindow(int top, int bottom) {
    Service();
    screen_.SetTextWindow(top, bottom);
  }
  void ResetTextWindow() {
    Service();
    screen_.ResetTextWindow();
  }
  void ClearWindow() {
    Service();
    screen_.ClearWindow();
    display_.Refresh(screen_);
  }
  void ClearCells(int row, int col, int count) {
    Service();
    screen_.ClearCells(row, col, count);
    display_.Refresh(screen_);
  }
  void NextPrintZone() {
    Service();
    screen_.NextPrintZone();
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

 private:
  void Service() {
    if (traps_ != nullptr) traps_->ServiceTraps();
  }

  Screen screen_;
  Display& display_;
  TrapService* traps_ = nullptr;
};

}  // namespace kalvo
