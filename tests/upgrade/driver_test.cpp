// The run of klvupd3: title, overview and its question, the explanation
// screens and questions of the four steps, the continue prompt and the
// end.
#include "upgrade_fixture.h"

namespace kalvo {
namespace {

struct Colour {
  int fg;
  int bg;
  bool blink = false;
  bool operator==(const Colour&) const = default;
};

using DriverTest = UpgradeTest;

TEST_F(DriverTest, TitleAndOverview) {
  EXPECT_THROW(Run(""), InputEnded);  // waits at the question
  const std::string overview[] = {
      "                   Kalvo Ver 2 -> Ver 3 Upgrade Utility",
      "                   ====================================",
      "",
      "      Several tasks need to be performed in order to upgrade an Kalvo",
      "      2.x system to Kalvo 3.x! This upgrade utility will do everything",
      "      required, IF you let it! YOU SHOULD BACKUP YOUR ENTIRE \\KALVO",
      "      DIRECTORY PRIOR TO RUNNING THIS PROGRAM! (Zip it to a floppy)...",
      "",
      "      1. Create New CONFxxxx.CFG files using Ver 2.x CONFxxx.CFG Files",
      "      2. Chg KALVO20 to KALVO30 and CONFxxx to CONFxxxx in HEADS.BAT",
      "      3. Chg KLVxxx.ddd to KLVxxxx.ddd FILESPECS in all DIRS",
      "      4. RENAME CONFxxx.COL color files to CONFxxxx.COL",
  };
  for (int row = 1; row <= 12; ++row) EXPECT_EQ(Row(row), overview[row - 1]) << row;
  EXPECT_EQ(Row(19), "                            ** WARNING! **");
  EXPECT_EQ(Row(20), "      -----------------------------------------------------------");
  EXPECT_EQ(Row(21), "      BRING DOWN ALL PCBOARD NODES PRIOR TO RUNNING THIS PROGRAM!");
  EXPECT_EQ(Row(22), "                         (or it may not work!)");
  EXPECT_EQ(Row(23), " Proceed (Y/N) ?");
  const struct {
    int row;
    int col;
    Colour colour;
  } colours[] = {{1, 20, {2, 0}},  {2, 20, {4, 0}},  {4, 7, {11, 0}},
                 {9, 7, {10, 0}},  {14, 7, {7, 0}},  {19, 29, {12, 0}},
                 {21, 7, {12, 0}}, {22, 26, {7, 0}}, {23, 2, {14, 0}}};
  for (const auto& c : colours) {
    const Cell& cell = At(c.row, c.col);
    EXPECT_EQ((Colour{cell.fg, cell.bg, cell.blink}), c.colour) << c.row << "," << c.col;
  }
}

TEST_F(DriverTest, NoOnTheOverviewSaysGoodBye) {
  Put("CONF012.CFG", "BBS\r\nMENU,HDR\\\r\n");
  EXPECT_EQ(Run("N"), 0);
  EXPECT_EQ(Row(18), "   GoodBye!");
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Get("CONF012.CFG"), "BBS\r\nMENU,HDR\\\r\n");
}

TEST_F(DriverTest, EachStepExplainedAndAsked) {
  const struct {
    const char* question;
    int explanation_fg;
  } steps[] = {
      {"     Convert your CFG files (Y/N) ?", 13},
      {"     Convert your BAT files (Y/N) ?", 9},
      {"     Convert your KLV filespecs (Y/N) ?", 15},
      {"     RE-Name your .COLor files (Y/N) ?", 11},
  };
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE(step);
    // Other keys than Y and N are passed over without a sound.
    EXPECT_THROW(Run("Y" + std::string(step - 1, 'N') + "x7 "), InputEnded);
    EXPECT_EQ(Row(22), steps[step - 1].question);
    EXPECT_EQ(At(22, 6).fg, 14);
    EXPECT_EQ(Row(4), "");
    EXPECT_NE(Row(5), "");
    EXPECT_EQ(At(5, 7).fg, steps[step - 1].explanation_fg);
    EXPECT_EQ(Row(23), "");
  }
  EXPECT_TRUE(host_->sound.events.empty());
}

TEST_F(DriverTest, NoToEveryStepTouchesNothing) {
  Put("CONF012.CFG", "BBS\r\nMENU,HDR\\\r\n");
  Put("HEADS.BAT", "kalvo20 conf012.cfg\r\n");
  Put("CONF012.COL", "colours");
  EXPECT_EQ(Run("YnnNn"), 0);
  EXPECT_EQ(Row(22), "     RE-Name your .COLor files (Y/N) ?");
  EXPECT_EQ(Row(24), "                        Kalvo Version 3 Upgrade Completed");
  const Cell& cell = At(24, 25);
  EXPECT_EQ((Colour{cell.fg, cell.bg, cell.blink}), (Colour{6, 0, true}));
  EXPECT_EQ(Get("CONF012.CFG"), "BBS\r\nMENU,HDR\\\r\n");
  EXPECT_EQ(Get("HEADS.BAT"), "kalvo20 conf012.cfg\r\n");
  EXPECT_EQ(Get("CONF012.COL"), "colours");
  EXPECT_TRUE(commands_.started.empty());
}

// The continue prompt is blanked once answered; the step's lines stay.
TEST_F(DriverTest, TheContinuePromptGoesAwayWhenAnswered) {
  Put("CONF012.COL", "colours");
  EXPECT_EQ(Run(Answers("NNNY")), 0);
  EXPECT_EQ(Row(4), "CONF012.COL Re-Named to CONF0012.COL");
  EXPECT_EQ(Row(5), "");
  EXPECT_EQ(Row(6), "");
  EXPECT_EQ(Row(7), "                        Kalvo Version 3 Upgrade Completed");
}

// Keys typed by a person before the overview's question and before a
// continue prompt are discarded; at a step question a Y or N typed ahead
// is the answer.
TEST_F(DriverTest, KeysTypedAhead) {
  host_->keys.SetTyped(true);
  host_->keys.Type("N");  // typed during the start: discarded
  // Typed after the overview's question came up.
  for (const char* key : {"Y", "N", "N", "N", "N"}) host_->keys.Press(key, 0, 1000);
  EXPECT_EQ(RunKlvupd3(platform_), 0);
  EXPECT_EQ(Row(24), "                        Kalvo Version 3 Upgrade Completed");

  Put("CONF012.COL", "colours");
  for (const char* key : {"Y", "N", "N", "N", "Y", "N"}) host_->keys.Press(key, 0, 2000);
  EXPECT_THROW(RunKlvupd3(platform_), InputEnded);  // the last N was discarded
  EXPECT_EQ(Row(5), "   Press Enter to Continue...");
}

}  // namespace
}  // namespace kalvo
