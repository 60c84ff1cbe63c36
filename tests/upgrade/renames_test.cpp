// Steps 3 and 4: kvinclud is started, then the version-2 header files in
// the collected header paths and the colour files get version-3 names; a
// rename that cannot be done is shown and leaves both files.
#include "upgrade_fixture.h"

namespace kalvo {
namespace {

// Builds a three-line configuration whose second line carries the header path under test, so each
// CONFxxx.CFG differs only in that path.
std::string Config(const std::string& header_path) {
  return Lines({"BBS", "MENU," + header_path, "1,D:\\DIR1,Files"});
}

using RenamesTest = UpgradeTest;

TEST_F(RenamesTest, OnlyVersionTwoHeaderNamesInTheCollectedPaths) {
  Put("CONF012.CFG", Config("D:\\HDR\\"));
  Put("CONF013.CFG", Config("D:\\HDR"));  // the same folder, written without a backslash
  Put("CONF014.CFG", Config("D:\\HDR\\"));
  Put("d/HDR/KLV012.003", "a");
  // This file keeps its name although its folder is collected: the extension 000 is not renamed.
  Put("d/HDR/KLV012.000", "b");
  // A name that already has four digits must come through unchanged.
  Put("d/HDR/KLV0012.004", "c");
  Put("d/HDR/KLV013.001", "d");
  Put("d/OTHER/KLV012.003", "e");          // in no collected path
  // The keys are Y to the overview, Y and x for step 1, N to step 2 and Y to step 3; with none
  // left, the continue prompt throws.
  EXPECT_THROW(Run("YYxNY"), InputEnded);  // stops at the step 3 prompt
  EXPECT_EQ(commands_.started, std::vector<std::string>{"kvinclud"});
  EXPECT_EQ(Get("d/HDR/KLV0012.003"), "a");
  EXPECT_EQ(Get("d/HDR/KLV0013.001"), "d");
  EXPECT_EQ(Get("d/HDR/KLV012.000"), "b");
  EXPECT_EQ(Get("d/HDR/KLV0012.004"), "c");
  EXPECT_EQ(Get("d/OTHER/KLV012.003"), "e");
  EXPECT_EQ(Row(20), "Renaming all KLVxxx.ddd HEADER FILES to KLVxxxx.ddd...");
  // Paths are compared as text: the repeat from CONF014.CFG is dropped, but the spelling without a
  // backslash stays as a second entry. That entry adds no rename lines, since the prompt follows
  // directly after the two below.
  EXPECT_EQ(Row(21), "PATHS FOUND ===>            D:\\HDR\\|D:\\HDR|<===");
  EXPECT_EQ(Row(22), "RE-Naming D:\\HDR\\KLV012.003  TO  D:\\HDR\\KLV0012.003");
  EXPECT_EQ(Row(23), "RE-Naming D:\\HDR\\KLV013.001  TO  D:\\HDR\\KLV0013.001");
  EXPECT_EQ(Row(24), "   Press Enter to Continue...");
}

TEST_F(RenamesTest, WithoutStep1NoPathsAndNoRenames) {
  Put("d/HDR/KLV012.003", "a");
  EXPECT_THROW(Run("YNNY"), InputEnded);
  EXPECT_EQ(Row(22), "Renaming all KLVxxx.ddd HEADER FILES to KLVxxxx.ddd...");
  EXPECT_EQ(Row(23), "PATHS FOUND ===>            <===");
  EXPECT_TRUE(Exists("d/HDR/KLV012.003"));
  EXPECT_EQ(commands_.started, std::vector<std::string>{"kvinclud"});
}

TEST_F(RenamesTest, AHeaderRenameOntoAnExistingNameIsReported) {
  Put("CONF012.CFG", Config("D:\\HDR\\"));
  Put("d/HDR/KLV012.003", "old");
  Put("d/HDR/KLV0012.003", "new");
  EXPECT_THROW(Run("YYxNY"), InputEnded);
  EXPECT_EQ(Row(23), "RE-Naming D:\\HDR\\KLV012.003  FAILED, Error 58");
  EXPECT_EQ(Get("d/HDR/KLV012.003"), "old");
  EXPECT_EQ(Get("d/HDR/KLV0012.003"), "new");
}

// When kvinclud cannot be started the step says so and still renames.
TEST_F(RenamesTest, AnInserterThatCannotBeStarted) {
  Put("CONF012.CFG", Config("D:\\HDR\\"));
  Put("d/HDR/KLV012.003", "a");
  commands_.status = -1;
  // Answers turns "YNYN" into "YYxNYxN", enough keys for a full run, so the result is an exit
  // status and not InputEnded. It is 1 although the header was renamed.
  EXPECT_EQ(Run(Answers("YNYN")), 1);
  EXPECT_TRUE(Exists("d/HDR/KLV0012.003"));

  commands_.status = 1;  // started, but it ended with an error
  EXPECT_THROW(Run("YNNY"), InputEnded);
  EXPECT_EQ(Row(21), " KVINCLUD ended with an error (exit status 1)!");
}

TEST_F(RenamesTest, CtrlCInTheInserterEndsTheUpgrade) {
  Put("CONF012.CFG", Config("D:\\HDR\\"));
  Put("d/HDR/KLV012.003", "a");
  // 130 is 128 plus 2, the number of SIGINT, which is how shells report a program ended by Ctrl-C.
  commands_.status = 130;
  EXPECT_THROW(Run(Answers("YNYN")), Interrupted);
  // The old name shows that the interruption came before any rename.
  EXPECT_TRUE(Exists("d/HDR/KLV012.003"));
}

TEST_F(RenamesTest, TheMessageWhenTheInserterIsMissing) {
  commands_.status = -1;
  EXPECT_THROW(Run("YNNY"), InputEnded);
  EXPECT_EQ(Row(21), " KVINCLUD could not be started: it must be installed beside KLVUPD3!");
  // Foreground 12 is bright red: 4 for red plus 8 for bright.
  EXPECT_EQ(At(21, 2).fg, 12);
}

TEST_F(RenamesTest, ColourFiles) {
  Put("CONF999.COL", "default");
  Put("CONF099.COL", "99");
  Put("conf012.col", "12");
  Put("CONF013.COL", "13 old");
  Put("CONF0013.COL", "13 new");
  Put("CONF0014.COL", "14");
  // Fewer than three characters before the dot: the new name would hold a
  // second dot, so the file keeps its name.
  Put("CONF1.COL", "1");
  Put("CONF12.COL", "12 short");
  EXPECT_THROW(Run("YNNNY"), InputEnded);
  EXPECT_EQ(Get("CONF9999.COL"), "default");
  EXPECT_EQ(Get("CONF0099.COL"), "99");
  EXPECT_EQ(Get("CONF0012.COL"), "12");
  EXPECT_EQ(Get("CONF013.COL"), "13 old");
  EXPECT_EQ(Get("CONF0013.COL"), "13 new");
  EXPECT_EQ(Get("CONF0014.COL"), "14");
  EXPECT_EQ(Get("CONF1.COL"), "1");
  EXPECT_EQ(Get("CONF12.COL"), "12 short");
  EXPECT_FALSE(Exists("CONF01.COL"));
  EXPECT_FALSE(Exists("CONF012.COL"));
  EXPECT_EQ(Row(4), "CONF012.COL Re-Named to CONF0012.COL");
  EXPECT_EQ(Row(5), "CONF013.COL NOT Re-Named, Error 58");
  EXPECT_EQ(Row(6), "CONF099.COL Re-Named to CONF0099.COL");
  EXPECT_EQ(Row(7), "CONF1.COL NOT Re-Named, Error 64");
  EXPECT_EQ(Row(8), "CONF12.COL NOT Re-Named, Error 64");
  EXPECT_EQ(Row(9), "CONF999.COL Re-Named to CONF9999.COL");
}

}  // namespace
}  // namespace kalvo
