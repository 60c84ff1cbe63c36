// The console's helpers for fixed screens: a text at its place in its
// colours, a line from a column of the cursor's row, and a table of texts
// drawn one after the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen/console.h"

namespace kalvo {
namespace {

/// Keeps the rows reported as ended lines, as a display that logs lines.
class LineLog : public Display {
 public:
  void Refresh(const Screen&) override {}
  void Present(const Screen&) override {}
  void LineEnded(const Screen& screen, int row) override {
    lines.push_back(screen.TextAt(row, 1, 20));
  }
  std::vector<std::string> lines;
};

struct Look {
  int fg;
  int bg;
  bool blink = false;
  bool operator==(const Look&) const = default;
};

class ConsoleTextsTest : public testing::Test {
 protected:
  Look LookAt(int row, int col) const {
    const Cell& cell = console_.screen().At(row, col);
    return Look{cell.fg, cell.bg, cell.blink};
  }
  std::string Text(int row, int col, int count) const {
    return console_.screen().TextAt(row, col, count);
  }

  LineLog log_;
  Console console_{log_};
};

TEST_F(ConsoleTextsTest, PrintAtColoursItsTextAndLeavesTheCursorAndColoursAfterIt) {
  console_.PrintAt(3, 10, 31, 4, "abc");  // 16 and over blinks
  // What the programs print next (a count, a name) continues the text.
  console_.Print("d");
  EXPECT_EQ(Text(3, 9, 6), " abcd ");
  for (int col = 10; col <= 13; ++col) EXPECT_EQ(LookAt(3, col), (Look{15, 4, true})) << col;
  EXPECT_EQ(LookAt(3, 9), (Look{7, 0}));
  EXPECT_EQ(LookAt(3, 14), (Look{7, 0}));
  EXPECT_EQ(console_.row(), 3);
  EXPECT_EQ(console_.col(), 14);
  EXPECT_TRUE(log_.lines.empty());  // no line was ended
}

TEST_F(ConsoleTextsTest, LineAtPrintsFromAColumnOfTheCursorsRowAndEndsTheLine) {
  console_.SetTextWindow(4, 6);
  console_.Locate(5, 12);
  console_.SetColor(14, 1);
  console_.LineAt(3, "one");
  console_.LineAt(3, "two");  // on the bottom row: the window scrolls
  EXPECT_EQ(Text(4, 1, 6), "  one ");
  EXPECT_EQ(Text(5, 1, 6), "  two ");
  EXPECT_EQ(Text(6, 1, 6), std::string(6, ' '));
  EXPECT_EQ(LookAt(5, 3), (Look{14, 1}));
  EXPECT_EQ(console_.row(), 6);
  EXPECT_EQ(console_.col(), 1);
  // Each is one line to a display that logs them, as it stood when ended.
  EXPECT_EQ(log_.lines, (std::vector<std::string>{"  one" + std::string(15, ' '),
                                                  "  two" + std::string(15, ' ')}));
}

TEST_F(ConsoleTextsTest, TableOfTextsIsDrawnInItsOrder) {
  // A frame first, then a heading over it: the later text wins.
  static constexpr PlacedText kScreen[] = {
      {2, 5, 4, 0, "-------"},
      {2, 7, 1, 3, "ab"},
      {4, 1, 2, 0, "x"},
  };
  console_.PrintTexts(kScreen);
  EXPECT_EQ(Text(2, 5, 7), "--ab---");
  EXPECT_EQ(LookAt(2, 6), (Look{4, 0}));
  EXPECT_EQ(LookAt(2, 7), (Look{1, 3}));
  EXPECT_EQ(LookAt(2, 9), (Look{4, 0}));
  EXPECT_EQ(Text(4, 1, 1), "x");
  EXPECT_EQ(Text(3, 1, 80), std::string(80, ' '));
  // The cursor and colours of the last text stay.
  EXPECT_EQ(console_.row(), 4);
  EXPECT_EQ(console_.col(), 2);
  EXPECT_EQ(console_.screen().fg(), 2);

  // Texts built on the spot, listed where they are drawn.
  const std::string name = "NAME";
  console_.PrintTexts({{6, 1, 7, 0, "Name: " + name}, {6, 11, 14, 0, "!"}});
  EXPECT_EQ(Text(6, 1, 11), "Name: NAME!");
  EXPECT_EQ(LookAt(6, 11), (Look{14, 0}));
}

}  // namespace
}  // namespace kalvo
