// kvcolors on the headless platform in a fresh board folder. The keys are
// answers given in order, as from a pipe, so a script can drive a whole
// dialog; when they run out the editor stops where it waits, and the test
// looks at the screen and the state it left.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "coloredit/colour_editor.h"
#include "platform/keyboard/keys.h"
#include "support/board_folder.h"
#include "support/screen_texts.h"

namespace kalvo {

/// The keys as the scripts write them.
namespace key {
inline const std::string F1 = keys::kF1, F2 = keys::kF2, F3 = keys::kF3, F4 = keys::kF4;
inline const std::string F7 = keys::kF7, F8 = keys::kF8, F9 = keys::kF9, F10 = keys::kF10;
inline const std::string Tab = keys::kTab, ShiftTab = keys::kShiftTab, Esc = keys::kEsc;
inline const std::string Enter = keys::kEnter;
inline const std::string AltH = keys::Alt('H'), AltL = keys::Alt('L'), AltR = keys::Alt('R');
}  // namespace key

/// Colours of a cell, for comparing with one expectation.
using Look = Colour;

class EditorTest : public BoardFolderTest {
 protected:
  EditorTest() {
    host_->keys.SetTyped(false);
    // Every picture the editor showed while it waited (for a key, or in a
    // pause), so a test can look at a message that a dialog blanks again.
    host_->keyboard.SetIdle([this] {
      const double now = host_->clock.Seconds();
      if (!frames_.empty()) frames_.back().seconds += now - last_seconds_;
      last_seconds_ = now;
      if (host_->screen().generation() == shown_generation_) return;
      shown_generation_ = host_->screen().generation();
      frames_.push_back(Frame{host_->screen(), 0});
    });
  }

  /// Runs the editor on `keys` until they run out; returns the editor,
  /// whose state and screen stay as they were at that wait.
  ColourEditor& RunKeys(const std::string& keys) {
    host_->keys.Type(keys);
    editor_ = std::make_unique<ColourEditor>(host_->platform());
    EXPECT_THROW(editor_->Run(), InputEnded);
    return *editor_;
  }
  /// Runs the editor on `keys` followed by Esc and Y; returns its status.
  int RunToEnd(const std::string& keys) {
    host_->keys.Type(keys + key::Esc + "Y");
    return RunKvcolors(host_->platform());
  }

  const EditorState& State() const { return editor_->state(); }
  Look LookAt(int row, int col) const { return ColourAt(host_->screen(), row, col); }
  /// The cells of a whole row, to tell whether a step changed it.
  std::vector<Cell> Cells(int row) const {
    std::vector<Cell> cells;
    for (int col = 1; col <= Screen::kCols; ++col) cells.push_back(At(row, col));
    return cells;
  }
  const std::vector<SoundEvent>& Sounds() const { return host_->sound.events; }
  /// Of the pictures with `text` at (row, col), the one that stood
  /// longest (the one a pause held up), else the last; nullptr if none.
  const Screen* FrameWith(int row, int col, const std::string& text) const {
    const Frame* found = nullptr;
    for (const Frame& frame : frames_) {
      if (frame.screen.TextAt(row, col, static_cast<int>(text.size())) != text) continue;
      if (found == nullptr || frame.seconds >= found->seconds) found = &frame;
    }
    return found == nullptr ? nullptr : &found->screen;
  }
  /// Whether any picture showed `text` anywhere.
  bool EverShown(const std::string& text) const {
    for (const Frame& frame : frames_) {
      for (int row = 1; row <= Screen::kRows; ++row) {
        if (frame.screen.RowText(row).find(text) != std::string::npos) return true;
      }
    }
    return false;
  }

  std::unique_ptr<ColourEditor> editor_;
  /// A picture and the virtual time it stood.
  struct Frame {
    Screen screen;
    double seconds = 0;
  };
  std::vector<Frame> frames_;
  std::uint64_t shown_generation_ = 0;
  double last_seconds_ = 0;
};

}  // namespace kalvo
