// The progress screen of a run: the title box, one row for each directory
// in the list below it, the status line and the row for file errors.
#pragma once

#include <string>
#include <string_view>

#include "common/directory_record.h"
#include "platform/screen/console.h"

namespace kalvo {

class ProgressScreen {
 public:
  explicit ProgressScreen(Console& console) : console_(console) {}

  void DrawProgressScreen();
  /// `text` may be a view of any buffer: it is drawn before this returns.
  void ShowStatus(std::string_view text, int fg, int bg);
  /// A file error message on row 23; the list goes on below the title.
  void ShowRowError(std::string_view text);
  /// Starts the row of a directory at the cursor: number, DIR file and
  /// description.
  void ShowDirectoryRow(const DirectoryRecord& record);
  void ShowMissingRow();
  void ShowCounts(double files, double bytes);
  void EndDirectoryRow();

  /// Every error message counts, also those on the status line.
  void NoteErrorShown() { error_shown_ = true; }
  /// An error message was shown: the run ends with status 1.
  bool error_shown() const { return error_shown_; }

 private:
  Console& console_;
  bool error_shown_ = false;
  /// The list row of the directory being handled.
  int row_ = 8;
};

}  // namespace kalvo
