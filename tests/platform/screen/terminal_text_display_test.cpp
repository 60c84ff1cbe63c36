#include "platform/screen/terminal_text_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/screen/console.h"

namespace kalvo {
namespace {

// What a display wrote to a pipe.
class Captured {
 public:
  Captured() { EXPECT_EQ(pipe(fds_), 0); }
  ~Captured() {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  int fd() const { return fds_[1]; }
  std::string Text() {
    close(fds_[1]);
    fds_[1] = -1;
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(TextDisplayTest, FinalScreenAsPlainUtf8) {
  Captured out;
  TextDisplay display(out.fd(), /*stream_lines=*/false);
  Console console(display);
  console.SetColor(14, 1);
  console.PrintAt(2, 3, "\xC9\xCD\xBB   ");  // trailing blanks, even coloured ones, go
  console.PrintAt(3, 3, std::string("\xBA\0\x01", 3));
  console.PrintAt(5, 80, "x");
  console.Present();
  display.Finish(console.screen());
  EXPECT_EQ(out.Text(), "\n  ╔═╗\n  ║ ☺\n\n" + std::string(79, ' ') + "x\n");
}

// A short run leaves most of its text window empty above the status rows:
// a log gets one empty line for them, not a dozen.
TEST(TextDisplayTest, EmptyRowsBetweenTextAreOneLine) {
  Captured out;
  TextDisplay display(out.fd(), /*stream_lines=*/false);
  Console console(display);
  console.PrintAt(1, 1, "title");
  console.PrintAt(8, 1, "directory 3");
  console.PrintAt(23, 2, "Directories Updated: 003");
  console.PrintAt(24, 2, "");
  console.PrintAt(25, 9, "Totals:");
  display.Finish(console.screen());
  EXPECT_EQ(out.Text(), "title\n\ndirectory 3\n\n Directories Updated: 003\n\n        Totals:\n");
}

TEST(TextDisplayTest, StreamedLinesAreWrittenAsTheyEnd) {
  Captured out;
  TextDisplay display(out.fd(), /*stream_lines=*/true);
  Console console(display);
  console.SetTextWindow(1, 3);
  for (int i = 1; i <= 5; ++i) console.PrintLine("line " + std::to_string(i) + " \xB3");
  console.Print("last, not ended");
  display.Finish(console.screen());
  EXPECT_EQ(out.Text(), "line 1 │\nline 2 │\nline 3 │\nline 4 │\nline 5 │\nlast, not ended\n");
}

// A running report loses no row: a line longer than 80 columns wraps onto
// the next row (also where that scrolls the window), a print zone past
// column 66 ends the line, and a wrapped last line is not ended at exit.
TEST(TextDisplayTest, StreamedLinesKeepEveryRowOfWrappedLines) {
  Captured out;
  TextDisplay display(out.fd(), /*stream_lines=*/true);
  Console console(display);
  console.SetTextWindow(1, 2);
  const std::string a(80, 'a');
  const std::string b(85, 'b');
  console.PrintLine("first");
  console.PrintLine(a + "tail");  // wraps on the bottom row: the window scrolls
  console.Print(std::string(70, 'z'));
  console.NextPrintZone();  // ends the line
  console.Print(b);
  console.Locate(console.row(), 3);  // a count put into the wrapped line
  console.Print("42");
  console.NewLine();
  console.Print(b);
  console.Finish();
  EXPECT_EQ(out.Text(), "first\n" + a + "\ntail\n" + std::string(70, 'z') + "\n" +
                            std::string(80, 'b') + "\nbb42b\n" + std::string(80, 'b') +
                            "\nbbbbb\n");
}

}  // namespace
}  // namespace kalvo
