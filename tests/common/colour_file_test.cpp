/*
 * Checks the text file that holds a colour scheme: one code per element and two switches, for
 * clearing the screen and for box characters. Writing is compared byte for byte, and reading is
 * tried on files made by hand as well as on files the writer produced. A read changes the scheme
 * it is given, so what was in the scheme before decides the result for each key the file lacks.
 * The tests therefore start from a scheme whose values stand out, and end with files that cannot
 * be opened.
 */
#include "common/colour_file.h"

#include <gtest/gtest.h>

#include "common/colour_code.h"
#include "platform/dos/dos_files.h"
#include "support/temp_folder.h"

namespace kalvo {
namespace {

class ColourFileTest : public ::testing::Test {
 protected:
  /// A scheme unlike anything a file gives, so that untouched codes and
  /// reset switches show.
  static ColourScheme Starting() {
    ColourScheme scheme;
    // "@X5D" passes the colour check unchanged, so it still reads "@X5D" after a load that did not
    // touch it. Both switches are set opposite to what a file without switch lines gives.
    scheme.codes.fill("@X5D");
    scheme.clear_screen = true;
    scheme.box_chars = false;
    return scheme;
  }

  TempFolder dir;
  // Declared after the folder because it is built from the folder's path; members are initialised
  // in order of declaration.
  DosFiles files{dir.path()};
};

TEST_F(ColourFileTest, WritesTheExactLines) {
  ColourScheme scheme;
  for (int element = 0; element < kColourElementCount; ++element) {
    // Each element gets a different code, so two swapped lines would show. Element 9, for example,
    // has foreground 9 and background 9 % 8 = 1, which gives "@X19" on the BOXBOTTOM line.
    scheme.codes[element] = ColourPairToCode(element, element % 8);
  }
  const std::string keys =
      "BOXTOP=@X00\r\nBBSNAME=@X11\r\nBOXTITLES=@X22\r\nDIRNUMBER=@X33\r\n"
      "DESCRIPTION=@X44\r\nFILES=@X55\r\nBYTES=@X66\r\n;M=@X77\r\n;S=@X08\r\n"
      "BOXBOTTOM=@X19\r\nTOTALS=@X2A\r\n";
  // The 42 seconds must not appear in the first line, which stops at the minutes.
  const DateTime when{2026, 3, 5, 9, 7, 42};

  EXPECT_EQ(ColourFileText(scheme, when),
            "Created by KVColor 03-05-2026 AT 09:07\r\nKALVO13\r\n" + keys);
  scheme.clear_screen = true;
  EXPECT_EQ(ColourFileText(scheme, when),
            "Created by KVColor 03-05-2026 AT 09:07\r\nKALVO13\r\nCLEAR \r\n" + keys);
  // The clear switch is still on from the step before, so this text has both switch lines, CLEAR
  // first.
  scheme.box_chars = false;
  EXPECT_EQ(ColourFileText(scheme, {2026, 12, 22, 23, 59, 0}),
            "Created by KVColor 12-22-2026 AT 23:59\r\nKALVO13\r\nCLEAR \r\nNOBOXCHAR\r\n" + keys);

  // An older, longer file of the same name (in other case) is replaced.
  dir.Put("CONF0012.COL", std::string(2000, 'x'));
  ASSERT_EQ(WriteColourFile(files, "conf0012.col", scheme, when), 0);
  EXPECT_EQ(dir.Get("CONF0012.COL"), ColourFileText(scheme, when));
}

TEST_F(ColourFileTest, EveryColourPairAndSwitchSurvivesAWriteAndARead) {
  // 128 pairs in chunks of eleven elements, the switches changing per chunk.
  int pair = 0;
  // The twelfth chunk runs past the 128 pairs: pairs 128 to 131 wrap to background 0 through the %
  // 8 below, so every element still gets a valid code.
  for (int chunk = 0; pair < 16 * 8; ++chunk) {
    ColourScheme written;
    // Four chunks in a row go through all four combinations of the switches: chunk 0 has only box
    // characters, 1 has both, 2 has neither and 3 has only the clear.
    written.clear_screen = chunk % 2 == 1;
    written.box_chars = chunk % 4 < 2;
    for (int element = 0; element < kColourElementCount; ++element, ++pair) {
      written.codes[element] = ColourPairToCode(pair % 16, (pair / 16) % 8);
    }
    ASSERT_EQ(WriteColourFile(files, "KALVO.COL", written, {2026, 1, 2, 3, 4, 5}), 0);

    // Starting afresh for each chunk keeps values of the chunk before from hiding a line that was
    // not read.
    ColourScheme read = Starting();
    ASSERT_EQ(ReadColourFile(files, "KALVO.COL", &read), 0);
    EXPECT_EQ(read.clear_screen, written.clear_screen) << chunk;
    EXPECT_EQ(read.box_chars, written.box_chars) << chunk;
    for (int element = 0; element < kColourElementCount; ++element) {
      const std::string& code = written.codes[element];
      // Black on black is the one pair that does not come back as written, since reading passes
      // each code through the colour check.
      EXPECT_EQ(read.codes[element], code == "@X00" ? "@X07" : code) << code;
    }
  }
}

struct ReadCase {
  const char* name;
  std::string file;
  std::string boxtop;   // the code BOXTOP ends with
  std::string bbsname;  // the code BBSNAME ends with
  bool clear_screen;
  bool box_chars;
};

// An opened file first sets the switches to no clear and box characters on, even when it is empty;
// its lines then change them. A code shorter than four characters leaves the old one standing,
// while a full but invalid one such as "@XZ9" ends as "@X07".
TEST_F(ColourFileTest, ReadsLinesAsTheRulesSay) {
  const ReadCase cases[] = {
      {"only key lines: switches reset", "BOXTOP=@X17\r\nBBSNAME=@X47\r\n", "@X17", "@X47", false,
       true},
      {"lower case and leading blanks", "boxtop=@x1f\r\n   BBSName=@X2a\r\n", "@X1F", "@X2A", false,
       true},
      {"blank before the equals sign", "BOXTOP =@X1F\r\n", "@X5D", "@X5D", false, true},
      {"fewer than four characters", "BOXTOP=@X1\r\nBBSNAME=\r\n", "@X5D", "@X5D", false, true},
      {"text after the code is ignored", "BOXTOP=@X1F and more\r\n", "@X1F", "@X5D", false, true},
      {"a later line wins", "BOXTOP=@X1F\r\nBOXTOP=@X2E\r\n", "@X2E", "@X5D", false, true},
      {"black on black and invalid codes", "BOXTOP=@X00\r\nBBSNAME=@XZ9\r\n", "@X07", "@X07", false,
       true},
      {"clear with its blank, any case", "xx clear yy\r\n", "@X5D", "@X5D", true, true},
      {"clear at the end of a line", "CLEAR\r\n", "@X5D", "@X5D", false, true},
      {"noboxchar in upper case only", "noboxchar\r\n", "@X5D", "@X5D", false, true},
      {"noboxchar anywhere", "--NOBOXCHAR--\r\n", "@X5D", "@X5D", false, false},
      {"lone LF and CR line ends", "BOXTOP=@X1E\nCLEAR \rBBSNAME=@X1D", "@X1E", "@X1D", true, true},
      {"empty file", "", "@X5D", "@X5D", false, true},
  };
  for (const ReadCase& c : cases) {
    dir.Put("CONF0005.COL", c.file);
    ColourScheme scheme = Starting();
    ASSERT_EQ(ReadColourFile(files, "CONF0005.COL", &scheme), 0) << c.name;
    EXPECT_EQ(scheme.codes[kBoxTop], c.boxtop) << c.name;
    EXPECT_EQ(scheme.codes[kBbsName], c.bbsname) << c.name;
    // No row has a TOTALS line, so this element must keep its starting code in each of them.
    EXPECT_EQ(scheme.codes[kTotals], "@X5D") << c.name;
    EXPECT_EQ(scheme.clear_screen, c.clear_screen) << c.name;
    EXPECT_EQ(scheme.box_chars, c.box_chars) << c.name;
  }
}

// Background 1 with the element's own number as foreground makes each code unique, so a key that
// set the wrong element would be seen.
TEST_F(ColourFileTest, EveryKeyReachesItsElement) {
  std::string text;
  for (int element = 0; element < kColourElementCount; ++element) {
    text += std::string(kColourKeys[element]) + "=" + ColourPairToCode(element, 1) + "\r\n";
  }
  dir.Put("KALVO.COL", text);
  ColourScheme scheme = Starting();
  ASSERT_EQ(ReadColourFile(files, "KALVO.COL", &scheme), 0);
  for (int element = 0; element < kColourElementCount; ++element) {
    EXPECT_EQ(scheme.codes[element], ColourPairToCode(element, 1)) << kColourKeys[element];
  }
}

TEST_F(ColourFileTest, StartingCodesAreCheckedToo) {
  // The generator starts from codes that are not set, so keys the file
  // lacks end as "@X07".
  dir.Put("CONF0005.COL", "BOXTOP=@X1E\r\n");
  ColourScheme scheme;
  // An empty code is not valid, so the check made at the end of a read replaces it. A caller need
  // not fill the scheme beforehand, but must not expect empty codes to stay empty.
  scheme.codes.fill("");
  ASSERT_EQ(ReadColourFile(files, "CONF0005.COL", &scheme), 0);
  EXPECT_EQ(scheme.codes[kBoxTop], "@X1E");
  EXPECT_EQ(scheme.codes[kMenuText], "@X07");
  EXPECT_EQ(scheme.codes[kTotals], "@X07");
}

// The switches are reset only once the file is open. A caller can thus try a file that may not
// exist and keep the scheme it already has.
TEST_F(ColourFileTest, AFileThatCannotBeOpenedChangesNothing) {
  ColourScheme scheme = Starting();
  EXPECT_EQ(ReadColourFile(files, "CONF0042.COL", &scheme), dos::kFileNotFound);
  EXPECT_EQ(scheme.codes[kBoxTop], "@X5D");
  EXPECT_TRUE(scheme.clear_screen);
  EXPECT_FALSE(scheme.box_chars);
}

TEST_F(ColourFileTest, ALockedFileIsReportedAsLocked) {
  dir.Put("KALVO.COL", "BOXTOP=@X1E\r\n");
  // The handle has to live until the read below, because it is the open writer that makes the file
  // locked.
  std::unique_ptr<DosFile> writer;
  // A second file object on the same folder plays the part of another program.
  DosFiles other(dir.path());
  ASSERT_EQ(other.OpenAppend("KALVO.COL", &writer), 0);
  ColourScheme scheme = Starting();
  EXPECT_EQ(ReadColourFile(files, "KALVO.COL", &scheme), dos::kPermissionDenied);
}

}  // namespace
}  // namespace kalvo
