// The progress screen on the headless grid: title box, directory rows,
// status texts, the summary and the totals row.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "board_fixture.h"

namespace kalvo::testing {
namespace {

// Runs the program on small boards and compares the 25-row text screen it leaves, both characters
// and colours. A test writes its configuration file first, then calls Run, then reads the cells.
// Status texts that are overwritten before the run ends can't be read afterwards, so WatchStatus
// collects them in status_ while the program is idle, and Saw searches that list.
class ProgressScreenTest : public BoardTest {
 protected:
  // DIR1 is the one DIR file made here, with a single entry of 12345 bytes; that is where the
  // expected counts 1 and 12,345 come from. A record naming another file meets a missing one.
  void MakeBoard(const std::string& records) {
    Put("CONF0012.CFG", "Board\r\nMENU,HEADS\\\r\n" + records);
    Put("DIR1", "GAMES.ZIP       12345  01-02-94  A game\r\n");
    std::filesystem::create_directories(std::filesystem::path(root_) / "HEADS");
  }
  /// Records each new text of the status line while the program runs.
  void WatchStatus() {
    // Sampling happens when the keyboard is idle. A text equal to the one before it is dropped, so
    // the stored cell has the colours from when the text was first seen.
    host_->keyboard.SetIdle([this] {
      std::string text = Row(24);
      if (status_.empty() || status_.back().text != text) {
        status_.push_back({text, At(24, 2)});
      }
    });
  }
  struct Status {
    std::string text;
    Cell first;
  };
  /// True when a status line began with `text` in these colours.
  bool Saw(const std::string& text, int fg, int bg, bool blink = false) const {
    // Compares the beginning, so leftovers after the text don't matter. Blink must match too: with
    // the default, a blinking line is not found.
    for (const Status& s : status_) {
      if (s.text.compare(0, text.size(), text) == 0 && s.first.fg == fg && s.first.bg == bg &&
          s.first.blink == blink) {
        return true;
      }
    }
    return false;
  }
  std::vector<Status> status_;
};

TEST_F(ProgressScreenTest, TitleBoxRowsSummaryAndTotals) {
  MakeBoard(
      "1,DIR1,000000000000,0,0,A description of forty characters, long\r\n"
      "2,NODIR,000000000000,0,0,Gone\r\n");
  // Must come before Run, since the summary has replaced the earlier texts by the time Run
  // returns.
  WatchStatus();
  ASSERT_EQ(Run("CONF0012.CFG"), 0);

  EXPECT_EQ(Row(1), "\xD5" + Rep('\xCD', 76) + "\xB8");
  EXPECT_EQ(Row(2), "\xB3" + Rep(' ', 32) + "Kalvo 3.0" + Rep(' ', 35) + "\xB3");
  EXPECT_EQ(Row(3), "\xC6" + Rep('\xCD', 36) + "\xD1" + Rep('\xCD', 39) + "\xB5");
  EXPECT_EQ(Row(4), "\xB3    Conference Area: 0012" + Rep(' ', 11) + "\xB3     Menu: MENU" +
                        Rep(' ', 24) + "\xB3");
  EXPECT_EQ(Row(5), "\xC6\xCD\xCD\xCD\xCD\xCD\xD1" + Rep('\xCD', 24) + "\xD1" + Rep('\xCD', 5) +
                        "\xCF" + Rep('\xCD', 17) + "\xD1" + Rep('\xCD', 7) + "\xD1" +
                        Rep('\xCD', 13) + "\xB5");
  EXPECT_EQ(Row(6), "\xB3 Dir \xB3 Dir Filename" + Rep(' ', 11) + "\xB3   Dir Description" +
                        Rep(' ', 5) + "\xB3 Files \xB3    Bytes    \xB3");
  EXPECT_EQ(Row(7), "\xD4\xCD\xCD\xCD\xCD\xCD\xCF" + Rep('\xCD', 24) + "\xCF" + Rep('\xCD', 23) +
                        "\xCF" + Rep('\xCD', 7) + "\xCF" + Rep('\xCD', 13) + "\xBE");
  // Each column probed is where a text starts: on row 4, the label begins at column 6 and its
  // value 0012 at column 23.
  EXPECT_EQ(At(1, 1).fg, 9);
  EXPECT_EQ(At(2, 34).fg, 15);
  EXPECT_EQ(At(4, 6).fg, 10);
  EXPECT_EQ(At(4, 23).fg, 14);
  EXPECT_EQ(At(4, 44).fg, 10);
  EXPECT_EQ(At(4, 50).fg, 14);
  EXPECT_EQ(At(6, 9).fg, 13);

  // A scanned directory: number, DIR file, 22 characters of the
  // description, counts.
  EXPECT_EQ(Row(8), "    1   DIR1" + Rep(' ', 20) + "A description of forty" + Rep(' ', 8) +
                        "1        12,345");
  EXPECT_EQ(At(8, 3).fg, 14);
  EXPECT_EQ(At(8, 63).fg, 14);
  // A missing one: the green marker and zeros.
  EXPECT_EQ(Row(9), "    2   NODIR" + Rep(' ', 19) + " {missing}" + Rep(' ', 20) + "0" +
                        Rep(' ', 12) + "0");
  EXPECT_EQ(At(9, 34).fg, 2);
  EXPECT_EQ(At(9, 63).fg, 14);
  // The run's status stays 0, and the log says which file is missing.
  EXPECT_EQ(host_->files.diagnostics(),
            std::vector<std::string>{"warning: error 53 on NODIR (Linux path " + Host("NODIR") +
                                     "): the file does not exist; directory 2 is shown as "
                                     "{missing}"});

  EXPECT_TRUE(Saw(" " + Rep(' ', 30) + "Processing...", 1, 7, true));
  EXPECT_TRUE(Saw(" " + Rep(' ', 22) + "Writing: HEADS\\KLV0012.001", 0, 7));
  // Two records but one update: the missing directory isn't counted.
  EXPECT_EQ(Row(24), " " + Rep(' ', 12) + "Directories Updated: 001    Menu: MENU");
  EXPECT_EQ(At(24, 2).fg, 1);
  EXPECT_EQ(At(24, 2).bg, 7);
  EXPECT_EQ(Row(25), " " + Rep(' ', 7) + "Totals:" + Rep(' ', 47) + "1        12,345");
  EXPECT_EQ(At(25, 2).bg, 4);
  EXPECT_EQ(At(25, 78).bg, 4);
  EXPECT_EQ(At(25, 79).bg, 0);
  EXPECT_EQ(At(25, 9).fg, 14);
  EXPECT_EQ(At(25, 63).fg, 14);
}

// Twenty rows starting at row 8 would reach row 27. The list ends at row 21, so 14 rows stay
// visible, directories 7 to 20, while rows 1 and 7 keep the box.
TEST_F(ProgressScreenTest, ListScrollsUnderTheTitleBox) {
  std::string records;
  for (int n = 1; n <= 20; ++n) records += std::to_string(n) + ",NODIR,0,0,0,Dir\r\n";
  MakeBoard(records);
  ASSERT_EQ(Run("CONF0012.CFG"), 0);
  EXPECT_EQ(Row(1).substr(0, 2), "\xD5\xCD");
  EXPECT_EQ(Row(7).substr(0, 2), "\xD4\xCD");
  EXPECT_EQ(Text(21, 1, 5), "   20");
  EXPECT_EQ(Text(8, 1, 5), "    7");
}

TEST_F(ProgressScreenTest, StartUpErrorsOnTheStatusLine) {
  struct Case {
    std::string tail;
    std::string status;
    int fg;
  };
  const Case cases[] = {
      {"   ", " " + Rep(' ', 20) + "ERROR: COMMAND LINE PARM(s) MISSING", 0},
      {"nope.cfg/b", " " + Rep(' ', 10) + "** ERROR: CONFIG FILE (NOPE.CFG) NOT FOUND! ERR:53", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    // A new platform for each case, so no text or colour of the case before is left on the screen.
    host_ = std::make_unique<HeadlessPlatform>(root_);
    EXPECT_EQ(Run(c.tail), 1);
    EXPECT_EQ(Row(24), c.status);
    // Column 12 is the first asterisk in the second case but still a leading blank in the first,
    // where the blank's own colour is checked.
    EXPECT_EQ(At(24, 12).fg, c.fg);
    EXPECT_EQ(At(24, 12).bg, 7);
    EXPECT_FALSE(Exists("NEWCFG"));
  }
}

// The second line has no comma and so gives no header path. The screen ends as after Esc, but the
// status is 1, not the 2 of a real key press.
TEST_F(ProgressScreenTest, MissingHeaderPathEndsLikeEsc) {
  Put("CONF0012.CFG", "Board\r\nMENU only\r\n1,DIR1,0,0,0,D\r\n");
  EXPECT_EQ(Run("CONF0012.CFG"), 1);
  EXPECT_NE(host_->ScreenText().find("ERROR! HEADER PATH INFO MISSING IN CONFIG!"),
            std::string::npos);
  EXPECT_EQ(Row(24), Rep(' ', 15) + "User Requested ShutDown [Esc]ape Key Pressed. Bye!");
  EXPECT_TRUE(host_->sound.events.size() == 1 && host_->sound.events[0].beep);
  // Unchanged to the byte: a record written back would have its description padded to 35
  // characters.
  EXPECT_EQ(Get("CONF0012.CFG"), "Board\r\nMENU only\r\n1,DIR1,0,0,0,D\r\n");
}

TEST_F(ProgressScreenTest, IncludedFileThatIsMissing) {
  MakeBoard(";%NOFILE.TXT\r\n;%\r\n");
  WatchStatus();
  EXPECT_EQ(Run("CONF0012.CFG"), 1);
  // The second text is 11 characters shorter (no ten-letter name, one digit less), which leaves
  // exactly " REASON: 53" standing.
  EXPECT_TRUE(Saw(" Error: (NOFILE.TXT) File Unavailable. REASON: 53", 4, 7));
  // The shorter text leaves the tail of the longer one before it.
  EXPECT_TRUE(Saw(" Error: () File Unavailable. REASON: 0 REASON: 53", 4, 7));
  EXPECT_EQ(host_->sound.events.size(), 2u);
  EXPECT_NE(Get("MENU"), "<missing>");  // the menu goes on without the lines
}

}  // namespace
}  // namespace kalvo::testing
