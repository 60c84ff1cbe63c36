// The progress screen: title box, list of directories, status line.
#include "generator/progress_screen.h"

#include <string>

#include "common/number_mask.h"
#include "generator/menu_text.h"

namespace kalvo {

namespace {

// The title box fills rows 1 to 7, so the list has the 15 rows from 8 to 22, with row 23 left for
// file errors and row 24 for the status line.
constexpr int kListTop = 8;
constexpr int kListBottom = 22;
/// Texts on rows 23 and 24 start at column 2; longer ones are cut so that
/// they never wrap and scroll the whole screen.
constexpr std::size_t kMessageWidth = 79;

std::string Repeat(char ch, int count) { return std::string(count, ch); }

}  // namespace

// Draws the frame first and the labels over it. The text window stays reset afterwards; ShowStatus
// is what confines it to the list rows.
void ProgressScreen::DrawProgressScreen() {
  console_.SetColor(9, 0);
  console_.ResetTextWindow();
  console_.ClearWindow();
  // Every string must come to 78 characters, as in 1 + 36 + 1 + 39 + 1 for the third. The dividers
  // of the sixth stand at columns 7, 32, 56 and 64, and the list's fields start just right of
  // them, at 9, 33, 57 and 65.
  const std::string rows[7] = {
      "\xD5" + Repeat('\xCD', 76) + "\xB8",
      "\xB3" + Repeat(' ', 76) + "\xB3",
      "\xC6" + Repeat('\xCD', 36) + "\xD1" + Repeat('\xCD', 39) + "\xB5",
      "\xB3" + Repeat(' ', 36) + "\xB3" + Repeat(' ', 39) + "\xB3",
      "\xC6" + Repeat('\xCD', 5) + "\xD1" + Repeat('\xCD', 24) + "\xD1" + Repeat('\xCD', 5) +
          "\xCF" + Repeat('\xCD', 17) + "\xD1" + Repeat('\xCD', 7) + "\xD1" + Repeat('\xCD', 13) +
          "\xB5",
      "\xB3" + Repeat(' ', 5) + "\xB3" + Repeat(' ', 24) + "\xB3" + Repeat(' ', 23) + "\xB3" +
          Repeat(' ', 7) + "\xB3" + Repeat(' ', 13) + "\xB3",
      "\xD4" + Repeat('\xCD', 5) + "\xCF" + Repeat('\xCD', 24) + "\xCF" + Repeat('\xCD', 23) +
          "\xCF" + Repeat('\xCD', 7) + "\xCF" + Repeat('\xCD', 13) + "\xBE",
  };
  for (int row = 1; row <= 7; ++row) console_.PrintAt(row, 1, rows[row - 1]);
  console_.SetColor(15, 0);
  console_.PrintAt(2, 34, "Kalvo 3.0");
  console_.SetColor(10, 0);
  console_.PrintAt(4, 6, "Conference Area: ");
  console_.PrintAt(4, 44, "Menu: ");
  console_.SetColor(13, 0);
  console_.PrintAt(6, 3, "Dir");
  console_.PrintAt(6, 9, "Dir Filename");
  console_.PrintAt(6, 36, "Dir Description");
  console_.PrintAt(6, 58, "Files");
  console_.PrintAt(6, 69, "Bytes");
  console_.SetColor(0, 7);
  console_.PrintAt(24, 2, Repeat(' ', 77));
}

// Row 24 lies outside the list window, so the window is lifted for the print and set again after
// it. The colour set here stays in force, which is why the row methods set their own.
void ProgressScreen::ShowStatus(std::string_view text, int fg, int bg) {
  int row = console_.row();
  console_.ResetTextWindow();
  console_.SetColor(fg, bg);
  console_.PrintAt(24, 2, text.substr(0, kMessageWidth));
  console_.NewLine();
  console_.SetTextWindow(kListTop, kListBottom);
  // A cursor that was outside the list goes to its last row: 24 becomes 22, while 12 stays 12.
  if (row < kListTop || row > kListBottom) row = kListBottom;
  console_.Locate(row, 1);
}

// Unlike ShowStatus, this puts back whatever window was set before, and prints in the current
// colour.
void ProgressScreen::ShowRowError(std::string_view text) {
  error_shown_ = true;
  int row = console_.row();
  int top = console_.screen().window_top();
  int bottom = console_.screen().window_bottom();
  console_.ResetTextWindow();
  console_.PrintAt(23, 2, text.substr(0, kMessageWidth));
  console_.NewLine();
  // The list goes on in its own rows below the title box.
  console_.SetTextWindow(top, bottom);
  if (row < top || row > bottom) row = bottom;
  console_.Locate(row, 1);
}

void ProgressScreen::ShowDirectoryRow(const DirectoryRecord& record) {
  // Kept for ShowMissingRow, which must therefore come after this call.
  row_ = console_.row();
  console_.SetColor(14, 0);
  console_.PrintAt(row_, 3, FormatMask(record.number, kMask3));
  // A path that reached column 80 would wrap into the next row.
  console_.PrintAt(row_, 9, std::string_view(record.dir_file).substr(0, 72));
  // Drawn after the path, so it covers the path from column 33 on; 22 characters end at column 54,
  // short of the divider column.
  console_.PrintAt(row_, 33, std::string_view(record.description).substr(0, 22));
}

void ProgressScreen::ShowMissingRow() {
  console_.SetColor(2, 0);
  console_.PrintAt(row_, 33, kMissingMarker);
  console_.SetColor(14, 0);
  console_.PrintAt(row_, 62, " 0 ");
  console_.PrintAt(row_, 75, " 0 ");
}

// Takes the row from the cursor, not from row_, so it relies on the message methods putting the
// cursor back on its row.
void ProgressScreen::ShowCounts(double files, double bytes) {
  int row = console_.row();
  console_.SetColor(14, 0);
  console_.PrintAt(row, 57, FormatMask(files, kMask7));
  console_.PrintAt(row, 65, FormatMask(bytes, kMask13));
}

void ProgressScreen::EndDirectoryRow() {
  console_.SetColor(14, 0);
  console_.PrintAt(console_.row(), 79, " ");
  console_.NewLine();
}

}  // namespace kalvo
