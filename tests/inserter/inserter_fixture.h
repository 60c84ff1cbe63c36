// kvinclud on the shared board fixture, with the drive D: mapped to a
// folder "d" in the board folder.
// Every screen the run showed is kept as a frame with the time it stood,
// so tests can look at a screen that a pause held up.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "inserter/inserter.h"
#include "support/board_folder.h"
#include "support/screen_texts.h"
#include "support/text_lines.h"

namespace kalvo {

class InserterTest : public BoardFolderTest {
 protected:
  /// One screen as it stood, and how long virtual time passed on it.
  struct Frame {
    Screen screen;
    double seconds = 0;
  };

  InserterTest() {
    MakeFolder("d");
    MakePlatform(true);
  }
  // The platform goes before the frames its idle hook records into.
  ~InserterTest() override { host_.reset(); }

  /// Starts again on a platform that nobody watches, with the keys coming
  /// from a pipe, as under cron or another program's pipe.
  void UsePipedInput() {
    MakePlatform(false);
    host_->keys.SetTyped(false);
  }

  /// Runs kvinclud with the keys typed ahead; returns its exit status.
  int Run(const std::string& keys) {
    host_->keys.Type(keys);
    return RunKvinclud(host_->platform());
  }

  /// The last frame that `pred` accepts, or nullptr: frames are taken
  /// between two drawing steps, so the last one shows the whole picture.
  const Frame* FindFrame(const std::function<bool(const Screen&)>& pred,
                         std::size_t from = 0) const {
    for (std::size_t i = frames_.size(); i > from; --i) {
      if (pred(frames_[i - 1].screen)) return &frames_[i - 1];
    }
    return nullptr;
  }
  /// The last frame with `text` at (row, col).
  const Frame* FrameWith(int row, int col, const std::string& text) const {
    return FindFrame(
        [&](const Screen& s) { return s.TextAt(row, col, static_cast<int>(text.size())) == text; });
  }

  const std::vector<Frame>& frames() const { return frames_; }

 private:
  void MakePlatform(bool watched) {
    frames_.clear();
    host_ = std::make_unique<HeadlessPlatform>(root_, watched);
    host_->files.MapDrive('D', Host("d"));
    host_->keyboard.SetIdle([this] { Record(); });
    last_seconds_ = 0;
    last_generation_ = 0;
  }
  void Record() {
    const Screen& screen = host_->screen();
    double now = host_->clock.Seconds();
    if (!frames_.empty()) frames_.back().seconds += now - last_seconds_;
    last_seconds_ = now;
    if (!frames_.empty() && screen.generation() == last_generation_) return;
    last_generation_ = screen.generation();
    // A new frame only when a cell changed, so a pause's time is not split
    // by a colour or cursor change.
    if (frames_.empty() || !SameCells(frames_.back().screen, screen))
      frames_.push_back(Frame{screen, 0});
  }
  static bool SameCells(const Screen& a, const Screen& b) {
    for (int row = 1; row <= Screen::kRows; ++row) {
      for (int col = 1; col <= Screen::kCols; ++col) {
        if (!(a.At(row, col) == b.At(row, col))) return false;
      }
    }
    return true;
  }

  std::vector<Frame> frames_;
  double last_seconds_ = 0;
  std::uint64_t last_generation_ = 0;
};

/// A DIR file entry line as PCBoard writes it: the name in 13 columns, the
/// size right-aligned in 8 (so its last digit is the 21st character), the
/// date and the description.
inline std::string Entry(const std::string& name, const std::string& size,
                         const std::string& description) {
  std::string line = name;
  line.resize(13, ' ');
  line += std::string(8 - size.size(), ' ') + size;
  return line + "  06-12-94  " + description;
}

}  // namespace kalvo
