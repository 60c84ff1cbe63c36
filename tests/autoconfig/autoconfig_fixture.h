// kvconfig on the shared board fixture: the board folder is drive C: and
// the current directory, and the answers come as from a pipe, in the
// order the screens ask for them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "autoconfig/autoconfig.h"
#include "support/board_folder.h"
#include "support/text_lines.h"

namespace kalvo {

/// The four used lines of a CNAMES block; the others stay empty.
struct Block {
  std::string name;
  std::string upload;
  std::string menu;
  std::string list;
};

/// A CNAMES file of 33-line blocks.
inline std::string Cnames(std::initializer_list<Block> blocks) {
  std::string text;
  for (const Block& b : blocks) {
    for (int line = 1; line <= 33; ++line) {
      const std::string* used = line == 1    ? &b.name
                                : line == 15 ? &b.upload
                                : line == 30 ? &b.menu
                                : line == 31 ? &b.list
                                             : nullptr;
      text += (used != nullptr ? *used : std::string()) + "\r\n";
    }
  }
  return text;
}

/// A directory list file: per record the DIR file path (30 bytes), 30
/// bytes of what the tool does not read, the description (35 bytes) and
/// one more byte.
inline std::string DirList(std::initializer_list<std::pair<std::string, std::string>> records) {
  std::string bytes;
  for (const auto& [path, description] : records) {
    std::string record = path;
    record.resize(30, ' ');
    record += "C:\\FILES\\UNREAD\\" + std::string(14, 'x');
    record += description;
    record.resize(95, ' ');
    record += 'Z';
    bytes += record;
  }
  return bytes;
}

class AutoConfigTest : public BoardFolderTest {
 protected:
  explicit AutoConfigTest(bool watched = false) : BoardFolderTest(watched) { Prepare(); }

  /// The platform again, on `host_cwd` as the current directory.
  void MoveTo(const std::string& host_cwd, bool watched = false) {
    host_ = std::make_unique<HeadlessPlatform>(host_cwd, watched);
    Prepare();
  }

  /// The answers of the dialogs and the review's Y, for the CNAMES file
  /// at its default place and the current directory as header path.
  static std::string Answers(const std::string& conferences, const std::string& header = "") {
    return conferences + "\rTest BBS\r\r" + header + "\rY\r";
  }

  /// Runs kvconfig with these keys; returns its exit status. What the run
  /// did is in record_.
  int Run(const std::string& keys) {
    if (typed_) {
      // Typed one a second, so each arrives while the dialog waits for it
      // and none is flushed as typed ahead.
      double at = host_->clock.Seconds();
      for (char c : keys) host_->keys.Press(std::string(1, c), at += 1);
    } else {
      host_->keys.Type(keys);
    }
    record_ = RunRecord();
    return RunKvconfig(host_->platform(), &record_);
  }

  /// From now on the keys are typed by a person at a terminal, as the
  /// dialogs are drawn for; otherwise they are answers from a pipe.
  void AtATerminal() {
    typed_ = true;
    host_->keys.SetTyped(true);
  }

  std::string ScreenText() const { return host_->ScreenText(); }

  /// Row `row` of `screen`, trailing blanks removed.
  static std::string RowOf(const Screen& screen, int row) {
    std::string text = screen.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  RunRecord record_;

  /// Run between every two steps of the run, before the sightings.
  std::function<void()> on_step_;

  /// A screen seen while `text` stood at (row, col): the last one, and the
  /// virtual time it was first and last seen.
  struct Sighting {
    Sighting(int at_row, int at_col, std::string looked_for)
        : row(at_row), col(at_col), text(std::move(looked_for)) {}
    int row;
    int col;
    std::string text;
    std::optional<Screen> first;
    std::optional<Screen> last;
    double first_seen = -1;
    double last_seen = -1;
  };
  /// Looks at the screen between every two steps of the run for these
  /// texts (the platform calls its idle hook on every console step).
  void Watch(std::vector<Sighting*> sightings) {
    host_->keyboard.SetIdle([this, sightings] {
      const Screen& screen = host_->screen();
      if (on_step_) on_step_();
      for (Sighting* s : sightings) {
        if (screen.TextAt(s->row, s->col, static_cast<int>(s->text.size())) != s->text) continue;
        if (!s->first) s->first = screen;
        s->last = screen;
        if (s->first_seen < 0) s->first_seen = host_->clock.Seconds();
        s->last_seen = host_->clock.Seconds();
      }
    });
  }

 private:
  void Prepare() {
    host_->keys.SetTyped(typed_);
    host_->files.MapDrive('C', root_);
  }
  bool typed_ = false;
};

}  // namespace kalvo
