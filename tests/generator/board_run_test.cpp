// Whole runs over small boards: the menu, the header files, the rewritten
// configuration file and the backups, compared byte for byte.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "expected_files.h"

namespace kalvo::testing {
namespace {

const std::string kBoard = "My Test BBS \x8E";       // CP437 bytes stay as they are
const std::string kDateTime = "12/22/26  02:30 pm";  // the virtual clock's start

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

  std::string ExpectedConfig(const std::string& dir1_stamp, const std::string& dir3_stamp) {
    return Lines({
        "  " + kBoard + "   ",
        "MENU\\DIRMENU,HEADS\\",
        ";H Welcome to the files",
        "1,DIR1," + dir1_stamp + ",3,1246912,Games" + Rep(' ', 30),
        ";S",
        ";M Text line \x84",
        ";b",
        ";%INC.TXT",
        ";; a comment",
        "2,DIR2,000000000000,0,0,Missing one" + Rep(' ', 24),
        ";sTotal label",
        "0,DIR3," + dir3_stamp + ",1,500,No number" + Rep(' ', 26),
        "",
        "1,2,3",
    });
  }

  std::string ExpectedMenu(const Codes& c = Codes(), bool clear = false, bool box = true) {
    return MenuTop(c, kBoard, clear, box) +
           MenuDir(c, "     1. ", "Games" + Rep(' ', 30), "      3", "    1,246,912") +
           MenuSubtotal(c, " (SubTotals)" + Rep(' ', 27), "      3", "    1,246,912") + c.text +
           " Text line \x84" + Rep(' ', 67) + "@X07\r\n" + "@X07 \r\n" +
           "Included line one\r\nIncluded \x9A line\r\n" +
           MenuDir(c, "     2. ", " {missing}" + Rep(' ', 25), "      0", "            0") +
           MenuSubtotal(c, "Total label" + Rep(' ', 28), "      0", "            0") +
           MenuDir(c, Rep(' ', 8), "No number" + Rep(' ', 26), "      1", "          500") +
           MenuTotals(c, "      4", "    1,247,412");
  }

  std::string ExpectedHeader1() {
    return HeaderFile(Codes(), " Welcome to the files", kBoard, "  1", "Games" + Rep(' ', 30),
                      "      3", "    1,246,912", kDateTime);
  }
};

TEST_F(BoardRunTest, FirstRunWritesMenuHeaderAndConfiguration) {
  MakeBoard();
  EXPECT_EQ(Run("CONF0012.CFG"), 0);
  EXPECT_EQ(Get("MENU/DIRMENU"), ExpectedMenu());
  EXPECT_EQ(Get("HEADS/KLV0012.001"), ExpectedHeader1());
  EXPECT_EQ(Get("CONF0012.CFG"), ExpectedConfig("940305140732", "030102030406"));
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
    EXPECT_EQ(Get("MENU/DIRMENU"), ExpectedMenu());
    EXPECT_EQ(Get("CONF0012.CFG"), ExpectedConfig("940305140732", "030102030406"));
    EXPECT_EQ(Exists("HEADS/KLV0012.001"), c.header_rewritten);
    if (c.header_rewritten) {
      EXPECT_EQ(Get("HEADS/KLV0012.001"), ExpectedHeader1());
    }
    EXPECT_EQ(Row(24).substr(1), c.summary);
  }
}

TEST_F(BoardRunTest, TestModeLeavesTheMenuInTheTemporaryFile) {
  MakeBoard();
  EXPECT_EQ(Run("CONF0012.CFG/T"), 0);
  EXPECT_EQ(Get("MENU/DIRMENU"), "old menu");
  EXPECT_EQ(Get("MENU/DIRMENU.NEW"), ExpectedMenu());
  EXPECT_EQ(Get("CONF0012.CFG"), ExpectedConfig("940305140732", "030102030406"));
  EXPECT_EQ(Get("HEADS/KLV0012.001"), ExpectedHeader1());
}

TEST_F(BoardRunTest, BackupModeCopiesNumberedDirFiles) {
  MakeBoard();
  EXPECT_EQ(Run("CONF0012.CFG/B"), 0);
  EXPECT_EQ(Get("DBKP0012.001"), kDir1);
  EXPECT_FALSE(Exists("DBKP0012.000"));  // directory 3 has no number
  EXPECT_EQ(Get("MENU/DIRMENU"), ExpectedMenu());
}

TEST_F(BoardRunTest, ColourFiles) {
  Codes own;
  own.box = "@X1E";
  own.name = "@X07";    // @X00 is black on black
  own.titles = "@X07";  // invalid code
  own.number = "@X0A";
  own.desc = "@X0B";
  own.files = "@X0C";
  own.bytes = "@X0D";
  own.text = "@X0E";
  own.subtotal = "@X0F";
  own.bottom = "@X1F";
  own.totals = "@X2F";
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
  Codes default_file;  // KALVO.COL gives only BOXTOP; the rest is @X07
  default_file.box = "@X1E";
  default_file.name = default_file.titles = "@X07";
  struct Case {
    const char* name;
    bool kalvo_col, own_col;
    Codes codes;
    bool clear, box;
  };
  const Case cases[] = {
      {"built-in", false, false, Codes(), false, true},
      {"KALVO.COL", true, false, default_file, false, true},
      {"own file", true, true, own, true, false},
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
    EXPECT_EQ(Get("MENU/DIRMENU"), ExpectedMenu(c.codes, c.clear, c.box));
    // Header files keep their box characters.
    EXPECT_EQ(Get("HEADS/KLV0012.001"),
              HeaderFile(c.codes, " Welcome to the files", kBoard, "  1", "Games" + Rep(' ', 30),
                         "      3", "    1,246,912", kDateTime));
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
  Codes c;
  EXPECT_EQ(Get("DIRMENU"),
            MenuTop(c, "B") +
                MenuDir(c, "   %1000. ", "Thousand" + Rep(' ', 27), "      1", "          500") +
                MenuDir(c, "     5. ", "Big" + Rep(' ', 32), "%12,345,678", "%12,345,678,901,234") +
                MenuTotals(c, "%12,345,679", "%12,345,678,901,734"));
  // Directory 1000 has the extension 000; the header path is empty.
  EXPECT_EQ(Get("KLV0000.000"), HeaderFile(c, "", "B", "%1000", "Thousand" + Rep(' ', 27),
                                           "      1", "          500", kDateTime));
  EXPECT_EQ(Get("CONF0000.CFG"),
            Lines({"B", "DIRMENU,", "1000,D1000,030102030406,1,500,Thousand" + Rep(' ', 27),
                   "5,BIG,981231235958,12345678,12345678901234,Big" + Rep(' ', 32)}));
}

TEST_F(BoardRunTest, ConferenceWithoutRecords) {
  Put("CONF0003.CFG", Lines({"Board", "D:\\MENU,"}));
  host_->files.MapDrive('D', root_);
  EXPECT_EQ(Run("CONF0003.CFG"), 0);
  Codes c;
  EXPECT_EQ(Get("MENU"), MenuTop(c, "Board") + MenuTotals(c, "      0", "            0"));
  EXPECT_EQ(Get("CONF0003.CFG"), Lines({"Board", "D:\\MENU,"}));
}

}  // namespace
}  // namespace kalvo::testing
