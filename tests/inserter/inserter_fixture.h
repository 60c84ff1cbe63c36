// kvinclud on the headless platform, in a fresh temporary folder that is
// its current directory, with the drive D: mapped to a folder "d" in it.
// Every screen the run showed is kept as a frame with the time it stood,
// so tests can look at a screen that a pause held up.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "inserter/inserter.h"
#include "support/headless.h"

namespace kalvo {

class InserterTest : public ::testing::Test {
 protected:
  /// One screen as it stood, and how long virtual time passed on it.
  struct Frame {
    Screen screen;
    double seconds = 0;
  };

  InserterTest() {
    std::string templ = (std::filesystem::temp_directory_path() / "kvinclud-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = templ;
    std::filesystem::create_directories(dir_ + "/d");
    MakePlatform(true);
  }
  ~InserterTest() override {
    hp_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  /// Starts again on a platform that nobody watches, with the keys coming
  /// from a pipe, as under cron or another program's pipe.
  void UsePipedInput() {
    MakePlatform(false);
    hp_->keys.SetTyped(false);
  }

  /// Runs kvinclud with the keys typed ahead; returns its exit status.
  int Run(const std::string& keys) {
    hp_->keys.Type(keys);
    return RunKvinclud(hp_->platform());
  }

  /// Host path of a file given relative to the current directory.
  std::string Host(const std::string& rel) const { return dir_ + "/" + rel; }
  void Put(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(Host(rel)).parent_path());
    std::ofstream out(Host(rel), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string Get(const std::string& rel) const {
    std::ifstream in(Host(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& rel) const {
    struct stat st;
    return ::stat(Host(rel).c_str(), &st) == 0;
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

  HeadlessPlatform& hp() { return *hp_; }
  const std::vector<Frame>& frames() const { return frames_; }

 private:
  void MakePlatform(bool watched) {
    frames_.clear();
    hp_ = std::make_unique<HeadlessPlatform>(dir_, watched);
    hp_->files.MapDrive('D', dir_ + "/d");
    hp_->keyboard.SetIdle([this] { Record(); });
    last_seconds_ = 0;
    last_generation_ = 0;
  }
  void Record() {
    const Screen& screen = hp_->screen();
    double now = hp_->clock.Seconds();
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

  std::string dir_;
  std::unique_ptr<HeadlessPlatform> hp_;
  std::vector<Frame> frames_;
  double last_seconds_ = 0;
  std::uint64_t last_generation_ = 0;
};

/// Colours of a cell, for comparing with one expectation.
struct Colour {
  int fg;
  int bg;
  bool blink = false;
  bool operator==(const Colour&) const = default;
};
inline Colour ColourAt(const Screen& screen, int row, int col) {
  const Cell& cell = screen.At(row, col);
  return Colour{cell.fg, cell.bg, cell.blink};
}
inline std::ostream& operator<<(std::ostream& os, const Colour& c) {
  return os << c.fg << " on " << c.bg << (c.blink ? " blinking" : "");
}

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
