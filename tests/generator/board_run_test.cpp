// Whole runs over small boards: the menu, the header files, the rewritten
// configuration file and the backups, compared byte for byte.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "support/golden_files.h"

namespace kalvo::testing {
namespace {

// The golden files hold the stamps of the Touch calls below and the
// virtual clock's start (12/22/26 02:30 pm) as the header's update time.
const std::string kBoard = "My Test BBS \x8E";  // CP437 bytes stay as they are

/// The DIR file of directory 1: a filespec line, a heading with a code,
/// entries with continuation lines, lines that are no entries.
const std::string kDir1 = Lines({
    "%C:\\PCB\\HEADERS\\KLV0012.001",
    "@X0E    Games for the board, newest first 1994        ",
    "GAMES.ZIP       12345  01-02-94  A game with \x81 in it",
    "                               | second line of the description",
    "                               | Uploaded by: Sysop",
    "ZERO.TXT            0  01-02-94  An empty file",
    "lower.txt         100  01-02-94  not an entry",
    "BIG.ARJ       1234567  01-02-94  A big one",
    "SHORT 12",
    "",
});
const std::string kDir3 = Lines({"ONE.ZIP           500  03-04-95  One file"});

class BoardRunTest : public BoardTest {
 protected:
  void MakeBoard() {
    Put("CONF0012.CFG", Lines({
                            "  " + kBoard + "   ",
                            "MENU\\DIRMENU,HEADS\\",
                            ";H Welcome to the files",
                            "1,DIR1,000000000000,0,0,Games",
                            ";S",
                            ";M Text line \x84",
                            ";b",
                            ";%INC.TXT",
                            ";; a comment",
                            "2,DIR2,940101000000,5,500,Missing one",
                            ";sTotal label",
                            ",DIR3,000000000000,0,0,No number",
                            "",
                            "1,2,3",
                        }));
    Put("DIR1", kDir1);
    Put("DIR3", kDir3);
    Put("INC.TXT", "Included line one\r\nIncluded \x9A line\r\n");
    Put("MENU/DIRMENU", "old menu");
    std::filesystem::create_directories(std::filesystem::path(root_) / "HEADS");
    Touch("DIR1", 1994, 3, 5, 14, 7, 32);
    Touch("DIR3", 2003, 1, 2, 3, 4, 6);
  }

  /// The menu, header file and configuration file of the first run, in
  /// the built-in colours.
  static std::string Menu() { return Golden("menu_games.txt"); }
  static std::string Header1() { return Golden("header_games.txt"); }
  static std::string Config() { return Golden("conf0012_after_run.cfg"); }
};

TEST_F(BoardRunTest, FirstRunWritesMenuHeaderAndConfiguration) {
  MakeBoard();
  EXPECT_EQ(Run("CONF0012.CFG"), 0);
  EXPECT_TRUE(SameBytes(Get("MENU/DIRMENU"), Menu()));
  EXPECT_TRUE(SameBytes(Get("HEADS/KLV0012.001"), Header1()));
  EXPECT_TRUE(SameBytes(Get("CONF0012.CFG"), Config()));
  // Directory 3 has no number, so no header file; the work files are gone.
  EXPECT_FALSE(Exists("HEADS/KLV0012.000"));
  EXPECT_FALSE(Exists("NEWCFG"));
  EXPECT_FALSE(Exists("MENU/DIRMENU.NEW"));
}

TEST_F(BoardRunTest, OptionsAndUnchangedDirectories) {
  struct Case {
    std::string options;
    bool header_rewritten;
    const char* summary;
  };
  const Case cases[] = {
      {"", false, "          Directories Updated: NONE  Menu: MENU\\DIRMENU"},
      {"/F", true, "            Directories Updated: 001    Menu: MENU\\DIRMENU"},
      {" /m /f", false, "          Directories Updated: NONE  Menu: MENU\\DIRMENU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    MakeBoard();
    ASSERT_EQ(Run("CONF0012.CFG"), 0);
    std::filesystem::remove(std::filesystem::path(root_) / "HEADS/KLV0012.001");
    host_ = std::make_unique<HeadlessPlatform>(root_);
    // The second run sees the stamps it stored: unchanged directories keep
    // their counts, and only a forced scan writes the header again.
    EXPECT_EQ(Run("conf0012.cfg" + c.options), 0);
    EXPECT_TRUE(SameBytes(Get("MENU/DIRMENU"), Menu()));
    EXPECT_TRUE(SameBytes(Get("CONF0012.CFG"), Config()));
    EXPECT_EQ(Exists("HEADS/KLV0012.001"), c.header_rewritten);
    if (c.header_rewritten) {
      EXPECT_TRUE(SameBytes(Get("HEADS/KLV0012.001"), Header1()));
    }
    EXPECT_EQ(Row(24).substr(1), c.summary);
  }
}

TEST_F(BoardRunTest, TestModeLeavesTheMenuInTheTemporaryFile) {
  MakeBoard();
  EXPECT_EQ(Run("CONF0012.CFG/T"), 0);
  EXPECT_EQ(Get("MENU/DIRMENU"), "old menu");
  EXPECT_TRUE(SameBytes(Get("MENU/DIRMENU.NEW"), Menu()));
  EXPECT_TRUE(SameBytes(Get("CONF0012.CFG"), Config()));
  EXPECT_TRUE(SameBytes(Get("HEADS/KLV0012.001"), Header1()));
}

TEST_F(BoardRunTest, BackupModeCopiesNumberedDirFiles) {
  MakeBoard();
  EXPECT_EQ(Run("CONF0012.CFG/B"), 0);
  EXPECT_EQ(Get("DBKP0012.001"), kDir1);
  EXPECT_FALSE(Exists("DBKP0012.000"));  // directory 3 has no number
  EXPECT_TRUE(SameBytes(Get("MENU/DIRMENU"), Menu()));
}

/// A file in the built-in colours recoloured as a colour file with only
/// BOXTOP=@X1E gives it: the box @X1E, the board name and the box titles
/// @X07 like every code the file leaves out.
std::string BoxTopOnly(const std::string& built_in) {
  return Swapped(Swapped(Swapped(built_in, "@X17", "@X1E"), "@X47", "@X07"), "@X37", "@X07");
}

TEST_F(BoardRunTest, ColourFiles) {
  // Black on black (BBSNAME) and an invalid code (BOXTITLES) become @X07;
  // the menu clears the screen and has no box characters.
  const std::string own_file = Lines({
      "Created by KVColor 12-01-2026 AT 10:00",
      "KALVO13",
      "CLEAR ",
      "NOBOXCHAR",
      "boxtop=@x1e",
      "BBSNAME=@X00",
      "BOXTITLES=@XZ9",
      "DIRNUMBER=@X0A",
      "DESCRIPTION=@X0B",
      "FILES=@X0C",
      "BYTES=@X0D",
      ";M=@X0E",
      ";S=@X0F",
      "BOXBOTTOM=@X1F",
      "TOTALS=@X2F",
  });
  struct Case {
    const char* name;
    bool kalvo_col, own_col;
    std::string menu, header;
  };
  // Header files keep their box characters, and of the colours they use
  // only the box, the board name and the titles.
  const Case cases[] = {
      {"built-in", false, false, Menu(), Header1()},
      {"KALVO.COL", true, false, BoxTopOnly(Menu()), BoxTopOnly(Header1())},
      {"own file", true, true, Golden("menu_games_own_colours.txt"), BoxTopOnly(Header1())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeBoard();
    std::filesystem::remove(std::filesystem::path(root_) / "KALVO.COL");
    std::filesystem::remove(std::filesystem::path(root_) / "CONF0012.COL");
    if (c.kalvo_col) Put("KALVO.COL", "BOXTOP=@X1E\r\n");
    if (c.own_col) Put("CONF0012.COL", own_file);
    host_ = std::make_unique<HeadlessPlatform>(root_);
    EXPECT_EQ(Run("CONF0012.CFG/F"), 0);
    EXPECT_TRUE(SameBytes(Get("MENU/DIRMENU"), c.menu));
    EXPECT_TRUE(SameBytes(Get("HEADS/KLV0012.001"), c.header));
  }
}

TEST_F(BoardRunTest, NumbersWiderThanTheirMasks) {
  Put("CONF0000.CFG", Lines({
                          "B",
                          "DIRMENU,",
                          "1000,D1000,000000000000,0,0,Thousand",
                          "5,BIG,981231235958,12345678,12345678901234,Big",
                      }));
  Put("D1000", kDir3);
  Put("BIG", "");
  Touch("D1000", 2003, 1, 2, 3, 4, 6);
  Touch("BIG", 1998, 12, 31, 23, 59, 58);
  EXPECT_EQ(Run("CONF0000.CFG"), 0);
  // A number too wide for its mask is written whole after a "%".
  EXPECT_TRUE(SameBytes(Get("DIRMENU"), Golden("menu_wide_numbers.txt")));
  // Directory 1000 has the extension 000; the header path is empty, and
  // without a ;H line the header file has no text above its box.
  EXPECT_TRUE(SameBytes(Get("KLV0000.000"), Golden("header_wide_numbers.txt")));
  EXPECT_EQ(Get("CONF0000.CFG"),
            Lines({"B", "DIRMENU,", "1000,D1000,030102030406,1,500,Thousand" + Rep(' ', 27),
                   "5,BIG,981231235958,12345678,12345678901234,Big" + Rep(' ', 32)}));
}

TEST_F(BoardRunTest, ConferenceWithoutRecords) {
  Put("CONF0003.CFG", Lines({"Board", "D:\\MENU,"}));
  host_->files.MapDrive('D', root_);
  EXPECT_EQ(Run("CONF0003.CFG"), 0);
  EXPECT_TRUE(SameBytes(Get("MENU"), Golden("menu_no_records.txt")));
  EXPECT_EQ(Get("CONF0003.CFG"), Lines({"Board", "D:\\MENU,"}));
}

// Directories 1 and 1001 both get KLV0012.001: the run goes on as before
// and the log says which two share it (unless no header is written).
TEST_F(BoardRunTest, DirectoriesThatShareAHeaderFileAreNamed) {
  Put("DIR1", kDir3);
  std::filesystem::create_directories(std::filesystem::path(root_) / "HEADS");
  const std::string config =
      Lines({"Board", "MENU,HEADS\\", "1,DIR1,000000000000,0,0,One", "2,DIR1,000000000000,0,0,Two",
             "1001,DIR1,000000000000,0,0,Again",
             // -5 ends in 995 as 995 does; -950 gives "50", which is not 050.
             "-5,DIR1,000000000000,0,0,Minus", "995,DIR1,000000000000,0,0,Same",
             "50,DIR1,000000000000,0,0,Fifty", "-950,DIR1,000000000000,0,0,Short",
             "2001,DIR1,000000000000,0,0,Third"});
  Put("CONF0012.CFG", config);
  EXPECT_EQ(Run("CONF0012.CFG/M"), 0);
  EXPECT_EQ(host_->files.diagnostics(), std::vector<std::string>{});
  Put("CONF0012.CFG", config);
  EXPECT_EQ(Run("CONF0012.CFG"), 0);
  auto shared = [&](std::string first, std::string later, std::string ending) {
    return "warning: directories " + first + " and " + later +
           " share the header file HEADS\\KLV0012." + ending + " (Linux path " +
           Host("HEADS/KLV0012." + ending) +
           "): their numbers end in the same three digits, so the header of the later one "
           "replaces that of the earlier one";
  };
  EXPECT_EQ(host_->files.diagnostics(),
            (std::vector<std::string>{shared("1", "1001", "001"), shared("-5", "995", "995"),
                                      shared("1", "2001", "001")}));
}

}  // namespace
}  // namespace kalvo::testing
