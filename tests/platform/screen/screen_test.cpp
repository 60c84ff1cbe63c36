#include "platform/screen/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace kalvo {
namespace {

TEST(ScreenTest, FullLineThenLineEndAdvancesOneRow) {
  Screen s;
  s.Locate(3, 1);
  s.Print(std::string(80, 'x'));
  EXPECT_EQ(s.row(), 3);  // the wrap waits at column 80
  s.NewLine();
  EXPECT_EQ(s.row(), 4);
  EXPECT_EQ(s.col(), 1);
}

TEST(ScreenTest, CharacterAfterColumn80WrapsToNextRow) {
  Screen s;
  s.Locate(5, 79);
  s.Print("abc");
  EXPECT_EQ(s.At(5, 79).ch, 'a');
  EXPECT_EQ(s.At(5, 80).ch, 'b');
  EXPECT_EQ(s.At(6, 1).ch, 'c');
  EXPECT_EQ(s.row(), 6);
  EXPECT_EQ(s.col(), 2);
}

TEST(ScreenTest, LineEndOnWindowBottomScrollsOnlyTheBand) {
  Screen s;
  s.Locate(1, 1);
  s.Print("title");
  s.Locate(23, 2);
  s.Print("row 23 message");
  s.SetTextWindow(8, 22);
  for (int i = 0; i < 20; ++i) {
    s.Print("line " + std::to_string(i));
    s.NewLine();
  }
  EXPECT_EQ(s.TextAt(1, 1, 5), "title");
  EXPECT_EQ(s.TextAt(23, 2, 14), "row 23 message");
  EXPECT_EQ(s.TextAt(21, 1, 7), "line 19");  // the last line sits above the cursor row
  EXPECT_EQ(s.TextAt(8, 1, 7), "line 6 ");
  EXPECT_EQ(s.row(), 22);
  EXPECT_EQ(s.TextAt(22, 1, 5), "     ");
}

// Bands that overlap, scrolled one after the other, with a line that
// wraps inside one: every row keeps what it shows, inside and outside.
TEST(ScreenTest, OverlappingBandsScrollEachOnlyItsOwnRows) {
  Screen s;
  for (int row = 1; row <= Screen::kRows; ++row) {
    s.Locate(row, 1);
    s.Print("r" + std::to_string(row));
  }
  s.SetTextWindow(3, 5);
  for (const char* line : {"a", "b", "c", "d"}) {
    s.Print(line);
    s.NewLine();
  }
  s.SetColor(7, 2);
  s.SetTextWindow(4, 6);
  s.Print(std::string(80, 'x') + "y");
  s.NewLine();
  s.Print("z");
  s.NewLine();
  const std::string rows[] = {"r1", "r2", "c5", "y", "z6", "", "r7"};
  for (int row = 1; row <= 7; ++row) {
    std::string text = s.RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_EQ(text, rows[row - 1]) << "row " << row;
  }
  EXPECT_EQ(s.TextAt(25, 1, 3), "r25");
  EXPECT_EQ(s.At(6, 80).bg, 2);  // the new bottom row, blanked in the colour in force
  s.ClearWindow();
  EXPECT_EQ(s.TextAt(3, 1, 2), "c5");
  EXPECT_EQ(s.TextAt(4, 1, 2), "  ");
  EXPECT_EQ(s.TextAt(7, 1, 2), "r7");
}

TEST(ScreenTest, ColoursAndBlinkAreStoredPerCell) {
  Screen s;
  s.SetColor(17, 7);  // blinking blue on white
  s.Locate(24, 2);
  s.Print("P");
  const Cell& c = s.At(24, 2);
  EXPECT_EQ(c.fg, 1);
  EXPECT_EQ(c.bg, 7);
  EXPECT_TRUE(c.blink);
  s.SetColor(14, 4);
  s.ClearCells(25, 2, 77);
  EXPECT_EQ(s.At(25, 78).bg, 4);
  EXPECT_EQ(s.At(25, 79).bg, 0);
}

TEST(ScreenTest, ClearWindowClearsOnlyTheWindowInTheBackgroundColour) {
  Screen s;
  s.Locate(1, 1);
  s.Print("keep");
  s.SetTextWindow(8, 22);
  s.Print("gone");
  s.SetColor(7, 1);
  s.ClearWindow();
  EXPECT_EQ(s.TextAt(1, 1, 4), "keep");
  EXPECT_EQ(s.TextAt(8, 1, 4), "    ");
  EXPECT_EQ(s.At(15, 40).bg, 1);
  EXPECT_EQ(s.At(23, 40).bg, 0);
  EXPECT_EQ(s.row(), 8);
}

TEST(ScreenTest, PrintZonesAre14ColumnsWide) {
  struct Case {
    int from_col;
    int row;  // where the cursor is afterwards
    int col;
  };
  const Case cases[] = {
      {1, 2, 15},  {2, 2, 15},  {14, 2, 15}, {15, 2, 29}, {42, 2, 43}, {56, 2, 57},
      {57, 2, 71}, {66, 2, 71}, {67, 3, 1},  {70, 3, 1},  {71, 3, 1},  {80, 3, 1},
  };
  for (const Case& c : cases) {
    Screen s;
    s.Locate(2, c.from_col);
    s.NextPrintZone();
    EXPECT_EQ(s.row(), c.row) << "from column " << c.from_col;
    EXPECT_EQ(s.col(), c.col) << "from column " << c.from_col;
  }
}

TEST(ScreenTest, PrintZoneWritesBlanksAndEndsAFullLineOnce) {
  Screen s;
  s.Locate(4, 1);
  s.Print(std::string(80, 'x'));
  s.Locate(4, 3);
  s.SetColor(7, 1);
  s.NextPrintZone();  // the passed cells become blanks in the current colour
  EXPECT_EQ(s.TextAt(4, 1, 16), "xx            xx");
  EXPECT_EQ(s.At(4, 14).bg, 1);
  s.Locate(6, 1);
  s.Print(std::string(80, 'y'));  // the wrap waits at column 80
  s.NextPrintZone();
  EXPECT_EQ(s.row(), 7);
  EXPECT_EQ(s.col(), 1);
}

}  // namespace
}  // namespace kalvo
