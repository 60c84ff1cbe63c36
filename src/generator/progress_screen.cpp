// The progress screen: title box, list of directories, status line.
#include <string>

#include "common/number_mask.h"
#include "generator/generator.h"
#include "generator/menu_text.h"

namespace kalvo {

namespace {

constexpr int kListTop = 8;
constexpr int kListBottom = 22;
/// Texts on rows 23 and 24 start at column 2; longer ones are cut so that
/// they never wrap and scroll the whole screen.
constexpr std::size_t kMessageWidth = 79;

std::string Repeat(char ch, int count) { return std::string(count, ch); }

}  // namespace

void Generator::DrawProgressScreen() {
  Console& console = p_.console;
  console.SetColor(9, 0);
  console.ResetTextWindow();
  console.ClearWindow();
  const std::string d = "\xCD";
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
  for (int row = 1; row <= 7; ++row) console.PrintAt(row, 1, rows[row - 1]);
  console.SetColor(15, 0);
  console.PrintAt(2, 34, "Kalvo 3.0");
  console.SetColor(10, 0);
  console.PrintAt(4, 6, "Conference Area: ");
  console.PrintAt(4, 44, "Menu: ");
  console.SetColor(13, 0);
  console.PrintAt(6, 3, "Dir");
  console.PrintAt(6, 9, "Dir Filename");
  console.PrintAt(6, 36, "Dir Description");
  console.PrintAt(6, 58, "Files");
  console.PrintAt(6, 69, "Bytes");
  console.SetColor(0, 7);
  console.PrintAt(24, 2, Repeat(' ', 77));
}

void Generator::ShowStatus(std::string_view text, int fg, int bg) {
  Console& console = p_.console;
  status_text_.assign(text.substr(0, kMessageWidth));
  int row = console.row();
  console.ResetTextWindow();
  console.SetColor(fg, bg);
  console.PrintAt(24, 2, status_text_);
  console.NewLine();
  console.SetTextWindow(kListTop, kListBottom);
  if (row < kListTop || row > kListBottom) row = kListBottom;
  console.Locate(row, 1);
}

void Generator::ShowRowError(std::string_view text) {
  Console& console = p_.console;
  error_shown_ = true;
  int row = console.row();
  int top = console.screen().window_top();
  int bottom = console.screen().window_bottom();
  console.ResetTextWindow();
  console.PrintAt(23, 2, text.substr(0, kMessageWidth));
  console.NewLine();
  // The list goes on in its own rows below the title box.
  console.SetTextWindow(top, bottom);
  if (row < top || row > bottom) row = bottom;
  console.Locate(row, 1);
}

void Generator::ShowDirectoryRow(const DirectoryRecord& record) {
  Console& console = p_.console;
  row_ = console.row();
  console.SetColor(14, 0);
  console.PrintAt(row_, 3, FormatMask(record.number, kMask3));
  // A path that reached column 80 would wrap into the next row.
  console.PrintAt(row_, 9, std::string_view(record.dir_file).substr(0, 72));
  console.PrintAt(row_, 33, std::string_view(record.description).substr(0, 22));
}

void Generator::ShowMissingRow() {
  Console& console = p_.console;
  console.SetColor(2, 0);
  console.PrintAt(row_, 33, kMissingMarker);
  console.SetColor(14, 0);
  console.PrintAt(row_, 62, " 0 ");
  console.PrintAt(row_, 75, " 0 ");
}

void Generator::ShowCounts(double files, double bytes) {
  Console& console = p_.console;
  int row = console.row();
  console.SetColor(14, 0);
  console.PrintAt(row, 57, FormatMask(files, kMask7));
  console.PrintAt(row, 65, FormatMask(bytes, kMask13));
}

void Generator::EndDirectoryRow() {
  Console& console = p_.console;
  console.SetColor(14, 0);
  console.PrintAt(console.row(), 79, " ");
  console.NewLine();
}

}  // namespace kalvo
