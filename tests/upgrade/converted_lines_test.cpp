// One line of a version-2 configuration or batch file in its version-3
// form, and the list of header paths step 1 collects.
#include <gtest/gtest.h>

#include <string>

#include "upgrade/heads_bat_line.h"
#include "upgrade/version2_config.h"

namespace kalvo {
namespace {

// Checks the text functions behind the upgrade's steps on plain strings, with no folder or screen:
// record lines, the list of header paths, the order of file names, batch lines and the folder part
// of a path. The two line converters go through tables of these cases, and a case that fails
// prints its name.
struct LineCase {
  const char* name;
  std::string line;
  std::string converted;
};

// The counts go in after the second comma, an empty number becomes 0 and the description is cut to
// 35 characters, so the last 15 of the 50 digits go. A line with fewer than two commas or a
// leading semicolon comes back unchanged.
TEST(ConvertRecordLineTest, RecordsGetFreshCountsAndACutDescription) {
  const std::string fifty = "12345678901234567890123456789012345678901234567890";
  const LineCase cases[] = {
      {"numbered", "3,D:\\PCB\\DIR3,New uploads", "3,D:\\PCB\\DIR3,000000000000,0,0,New uploads"},
      {"no number", ",D:\\DIR1,Files", "0,D:\\DIR1,000000000000,0,0,Files"},
      {"50 characters", "1,DIR1," + fifty, "1,DIR1,000000000000,0,0," + fifty.substr(0, 35)},
      {"ends after the second comma", "4,D:\\DIR4,", "4,D:\\DIR4,000000000000,0,0,"},
      {"commas in the description", "5,DIR5,Games, and more",
       "5,DIR5,000000000000,0,0,Games, and more"},
      {"comment", ";MSome text, with commas", ";MSome text, with commas"},
      {"one comma", "6,D:\\DIR6", "6,D:\\DIR6"},
      {"no comma", "Just text", "Just text"},
      {"empty", "", ""},
  };
  for (const LineCase& c : cases) EXPECT_EQ(ConvertRecordLine(c.line), c.converted) << c.name;
}

TEST(HeaderPathListTest, EachPathOnceAPrefixOfAnotherToo) {
  HeaderPathList list;
  list.AddHeaderPath("D:\\PCB\\MENU1,D:\\HDR\\A\\");
  // This path is the start of the entry before it, so a search for its bare text in the list would
  // take it for a repeat.
  list.AddHeaderPath("D:\\PCB\\MENU2,D:\\HDR\\");
  list.AddHeaderPath("D:\\PCB\\MENU3,D:\\HDR\\A\\");  // the same path again
  list.AddHeaderPath("NO COMMA");
  list.AddHeaderPath("MENU,E:\\H,2\\");  // everything after the first comma
  EXPECT_EQ(list.text(), "D:\\HDR\\A\\|D:\\HDR\\|E:\\H,2\\|");
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"D:\\HDR\\A\\", "D:\\HDR\\", "E:\\H,2\\"}));
}

TEST(HeaderPathListTest, SearchPathsEndInABackslash) {
  EXPECT_EQ(HeaderSearchPath("D:\\HDR"), "D:\\HDR\\");
  EXPECT_EQ(HeaderSearchPath("D:\\HDR\\"), "D:\\HDR\\");
  EXPECT_EQ(HeaderSearchPath(""), "");  // the current directory, not the root
}

TEST(SortByPaddedNameTest, CharacterCodesOfTheTwelveCharacterFields) {
  std::vector<std::string> names = {"CONF100.CFG", "CONF010.CFG", "CONF1.CFG", "CONF002.CFG"};
  SortByPaddedName(&names);
  // "CONF1.CFG   " sorts after "CONF010.CFG" and before "CONF100.CFG": "." < "0".
  EXPECT_EQ(names,
            (std::vector<std::string>{"CONF002.CFG", "CONF010.CFG", "CONF1.CFG", "CONF100.CFG"}));
}

// The whole line comes back in capitals. The zero goes into the first CONF after KALVO20, and a
// line without KALVO20 gets none, so converting a line twice adds no second zero.
TEST(ConvertBatchLineTest, FirstKalvo20AndTheFirstConfAfterIt) {
  const LineCase cases[] = {
      {"options", "KALVO20 CONF012.CFG/B/T", "KALVO30 CONF0012.CFG/B/T"},
      {"lower case with a path", "D:\\KALVO\\KALVO20 conf005.cfg /m",
       "D:\\KALVO\\KALVO30 CONF0005.CFG /M"},
      {"only the first of each", "kalvo20 conf001.cfg & kalvo20 conf002.cfg",
       "KALVO30 CONF0001.CFG & KALVO20 CONF002.CFG"},
      {"a CONF before the program stays", "CD CONF & KALVO20 CONF003.CFG",
       "CD CONF & KALVO30 CONF0003.CFG"},
      {"no CONF after it", "kalvo20 /b rest", "KALVO30 /B REST"},
      {"other lines in capitals", "@echo off", "@ECHO OFF"},
      {"converted already", "KALVO30 CONF0012.CFG/B", "KALVO30 CONF0012.CFG/B"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(ConvertBatchLine(c.line), c.converted) << c.name;
}

// The separator stays on, so a file name can follow directly; "D:" gets no backslash, which would
// turn the drive's current folder into its root.
TEST(FolderOfPathTest, FolderDriveOrNothing) {
  EXPECT_EQ(FolderOfPath("D:\\BATCH\\HEADS.BAT"), "D:\\BATCH\\");
  EXPECT_EQ(FolderOfPath("sub/heads.bat"), "sub/");
  EXPECT_EQ(FolderOfPath("D:HEADS.BAT"), "D:");
  EXPECT_EQ(FolderOfPath("HEADS.BAT"), "");
}

}  // namespace
}  // namespace kalvo
