// The editor's screen: the sample menu drawn in the colours being edited,
// the status line and the command lines, and what each key redraws.
#include "editor_fixture.h"
#include "support/golden_files.h"

namespace kalvo {
namespace {

using EditorScreenTest = EditorTest;

/// The cells of the sample menu that FILES colours ("49" and "6").
bool IsFilesCell(int row, int col) { return (row == 7 || row == 8) && col >= 41 && col <= 53; }

TEST_F(EditorScreenTest, StartsWithTheSampleInWhiteOnBlackAndTheLockStatesOff) {
  RunKeys("");
  EXPECT_TRUE(testing::SameBytes(host_->ScreenText(), testing::Golden("start_screen.txt")));
  for (int row = 1; row <= 16; ++row) {
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(LookAt(row, col), (Look{7, 0})) << row << "," << col;
  }
  EXPECT_EQ(host_->keys.lock_clears, 1);
  ASSERT_FALSE(Sounds().empty());
  EXPECT_EQ(Sounds().front(), (SoundEvent{1100, 0.15, false}));
  // The working area is rows 1 to 21; the command lines stay below it.
  EXPECT_EQ(host_->screen().window_top(), 1);
  EXPECT_EQ(host_->screen().window_bottom(), 21);
}

TEST_F(EditorScreenTest, StatusLineIs73CharactersInItsColours) {
  RunKeys(key::ShiftTab + key::F8 + key::F7);
  EXPECT_EQ(Text(21, 1, 76),
            "  HELP: Alt-H  CONFERENCE: NONE  Field: TOTALS       CLEAR ON   NOBOXCHAR   ");
  const struct {
    int col;
    Look look;
  } kPieces[] = {{2, {4, 7}},  {15, {4, 7}}, {16, {8, 7}}, {31, {8, 7}},
                 {32, {2, 7}}, {40, {2, 7}}, {41, {0, 7}}, {51, {0, 7}},
                 {52, {8, 7}}, {74, {8, 7}}, {1, {7, 0}},  {75, {7, 0}}};
  for (const auto& piece : kPieces) EXPECT_EQ(LookAt(21, piece.col), piece.look) << piece.col;
}

TEST_F(EditorScreenTest, CommandLinesKeepTheirColours) {
  RunKeys("");
  const struct {
    int row;
    int col;
    Look look;
  } kCells[] = {{22, 2, {7, 0}},   {22, 74, {7, 0}},  {23, 2, {15, 1}},  {23, 4, {7, 0}},
                {23, 50, {15, 1}}, {23, 52, {15, 1}}, {23, 53, {7, 0}},  {23, 64, {15, 4}},
                {23, 66, {15, 4}}, {23, 67, {7, 0}},  {24, 50, {15, 1}}, {24, 64, {15, 2}},
                {24, 66, {15, 2}}, {24, 74, {7, 0}}};
  for (const auto& cell : kCells) {
    EXPECT_EQ(LookAt(cell.row, cell.col), cell.look) << cell.row << "," << cell.col;
  }
}

TEST_F(EditorScreenTest, AColourKeyRedrawsOnlyTheCurrentElement) {
  // Tab five times: FILES; F2 makes its foreground 8, F4 its background 1.
  RunKeys(std::string(5, '\t') + key::F2 + key::F4);
  EXPECT_EQ(Text(21, 41, 11), "FILES      ");
  for (int row = 1; row <= 16; ++row) {
    for (int col = 1; col <= 80; ++col) {
      Look expected = IsFilesCell(row, col) ? Look{8, 1} : Look{7, 0};
      ASSERT_EQ(LookAt(row, col), expected) << row << "," << col;
    }
  }
}

TEST_F(EditorScreenTest, BoxKeyRedrawsTheBoxWhateverElementIsCurrent) {
  // BOXTOP on blue (F4 F4: background 2), then to FILES, then F7.
  RunKeys(key::F4 + key::F4 + std::string(5, '\t') + key::F7);
  EXPECT_EQ(Text(1, 8, 65), std::string(65, ' '));
  EXPECT_EQ(Text(3, 8, 65), std::string(65, ' '));
  EXPECT_EQ(Text(5, 8, 65), std::string(65, ' '));
  for (int col : {8, 15, 40, 53, 72}) {
    EXPECT_EQ(Text(4, col, 1), " ");
    EXPECT_EQ(LookAt(4, col), (Look{7, 2}));
  }
  EXPECT_EQ(LookAt(1, 8), (Look{7, 2}));
  EXPECT_EQ(LookAt(5, 72), (Look{7, 2}));
  EXPECT_EQ(LookAt(7, 41), (Look{7, 0}));  // the file counts keep their look
  // The totals box keeps its lines.
  EXPECT_EQ(Text(14, 14, 2), "\xDA\xC4");
  EXPECT_EQ(Text(15, 69, 1), "\xB3");
  EXPECT_EQ(Text(16, 69, 1), "\xD9");
  EXPECT_EQ(Text(21, 65, 9), "NOBOXCHAR");
}

TEST_F(EditorScreenTest, ClearKeyChangesOnlyTheStatusLine) {
  RunKeys("");
  std::vector<std::vector<Cell>> before;
  for (int row = 1; row <= 25; ++row) before.push_back(Cells(row));
  RunKeys(key::F8);
  for (int row = 1; row <= 25; ++row) {
    if (row == 21) continue;
    EXPECT_EQ(Cells(row), before[row - 1]) << row;
  }
  EXPECT_EQ(Text(21, 54, 9), "CLEAR ON ");
}

TEST_F(EditorScreenTest, BackgroundAboveSevenFromAFileBlinksAsCallersSeeIt) {
  Put("CONF0005.COL", "TOTALS=@XC2\r\nBOXBOTTOM=@X9F\r\n");
  RunKeys(key::F9 + "5" + key::Enter);
  EXPECT_EQ(LookAt(15, 15), (Look{2, 4, true}));   // TOTALS: green on red, blinking
  EXPECT_EQ(LookAt(14, 14), (Look{15, 1, true}));  // BOXBOTTOM: white on blue, blinking
  EXPECT_EQ(LookAt(7, 41), (Look{7, 0}));
  // F3 steps the file's 12 down to 11 (still blinking, on 3); F4 then goes to 0.
  RunKeys(key::F9 + "5" + key::Enter + key::ShiftTab + key::F3);
  EXPECT_EQ(State().elements[kTotals].background, 11);
  EXPECT_EQ(LookAt(15, 15), (Look{2, 3, true}));
  RunKeys(key::F9 + "5" + key::Enter + key::ShiftTab + key::F4);
  EXPECT_EQ(State().elements[kTotals].background, 0);
  EXPECT_EQ(LookAt(15, 15), (Look{2, 0}));
}

TEST_F(EditorScreenTest, TextLineLabelsStayWhiteOnBlack) {
  // ;M in red on red: its text takes the colours, its label does not.
  RunKeys(std::string(7, '\t') + key::F1 + key::F1 + key::F1 + key::F4 + key::F4 + key::F4 +
          key::F4);
  EXPECT_EQ(State().elements[kMenuText].foreground, 4);
  EXPECT_EQ(LookAt(10, 8), (Look{4, 4}));
  EXPECT_EQ(LookAt(10, 72), (Look{4, 4}));
  EXPECT_EQ(LookAt(10, 4), (Look{7, 0}));
  EXPECT_EQ(LookAt(12, 4), (Look{7, 0}));
}

}  // namespace
}  // namespace kalvo
