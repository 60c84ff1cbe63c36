// What kvconfig shows: each dialog with its refusal (typed at a terminal,
// where a refused answer is asked again), the review, the progress table
// while it scrolls, and the totals.
#include "autoconfig_fixture.h"
#include "platform/keyboard/keyboard.h"
#include "support/screen_texts.h"

namespace kalvo {
namespace {

// Each test feeds kvconfig a scripted string of keys and compares the screen text, by row, column
// and colours, with what is expected. There are two ways to look at a screen. Where the keys run
// out at a question, Run throws InputEnded and the host's screen still shows that moment. Where a
// text is later cleared or replaced, a Sighting handed to Watch before Run holds the screens on
// which it was seen. AtATerminal comes before Run where a refused answer has to be asked again,
// and tests that loop over cases call MoveTo before each Run.
const std::vector<Text> kTitleBox = {
    {1, 24, "\xDA" + std::string(30, '\xC4') + "\xBF", 4, 0}, {2, 24, "\xB3", 4, 0},
    {2, 25, " Kalvo AutoConfiguration Tool ", 1, 3},          {2, 55, "\xB3", 4, 0},
    {3, 24, "\xC0" + std::string(30, '\xC4') + "\xD9", 4, 0},
};

// An input field of 40 places with nothing typed in it. Finding the dots after a refusal shows
// that the refused answer no longer stands in the field.
const std::string kField40 = std::string(40, '.') + "\x11";

// Adds a board maker to the shared fixture, for tests that care about the number of conferences
// rather than their contents.
class ScreensTest : public AutoConfigTest {
 protected:
  // All conferences share one directory list and one upload path, but each gets a menu of its own
  // (C:\M0, C:\M1 and so on). The menus must differ: a conference with the same menu as conference
  // 0 is reported as a duplicate and gets no file.
  void PutBoard(int conferences, const std::string& name_prefix = "Conference ") {
    Put("L", DirList({{"C:\\D1", "One"}}));
    std::string cnames;
    for (int n = 0; n < conferences; ++n) {
      cnames += Cnames(
          {{name_prefix + std::to_string(n), "C:\\UP", "C:\\M" + std::to_string(n), "C:\\L"}});
    }
    Put("PCB/MAIN/CNAMES", cnames);
  }
};

TEST_F(ScreensTest, ConferencesDialogRefusesEmptyAnswersAndCommas) {
  AtATerminal();
  // Two answers, an empty one and one of commas only. Both are refused, and the input then ends
  // with the dialog asking for the third time, which is the screen checked below.
  EXPECT_THROW(Run("\r,,,\r"), InputEnded);
  const Screen& s = host_->screen();
  ExpectTexts(s, kTitleBox);
  ExpectTexts(s, {
                     {13, 18, "      AUTOCONFIGURE WHICH CONFERENCE(S)      ", 14, 0},
                     {14, 18, "      ---------------------------------      ", 14, 0},
                     {17, 15, " Kalvo Automatically creates its own Config file(s)! ", 15, 0},
                     {18, 15, " Enter the Number(s) of the Conference(s) you want to", 15, 0},
                     {19, 15, " Configure. Separate Conference Numbers with a COMMA.", 15, 0},
                     {20, 15, "    To AutoConfigure ALL Conferences, Enter 9999.    ", 15, 2},
                     {21, 15, " Dont Forget; MAIN BOARD is Conference ZERO! (0)     ", 14, 3},
                     {11, 20, kField40, 15, 4},
                 });
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(ScreensTest, BbsNameDialogInsistsOnAName) {
  AtATerminal();
  MoveTo(root_, true);  // watched: the message stands its 2 seconds
  Sighting error{6, 22, " ERROR-You MUST Provide a BBS NAME ! "};
  Watch({&error});
  // The "1" answers the conferences dialog and the second Enter is the empty BBS name. The keys
  // end when the name is asked for again.
  EXPECT_THROW(Run("1\r\r"), InputEnded);
  ASSERT_TRUE(error.first.has_value());
  // The message has to be checked on the captured screen, because it is gone from the final one by
  // the time Run throws.
  ExpectTexts(*error.first, {
                                {6, 22, error.text, 15, 1, true},
                                {13, 18, "              BBS NAME / TITLE               ", 14, 0},
                                {17, 18, " This is the Name which will be inserted into", 15, 0},
                                {21, 18, " CENTERED by Kalvo automatically...          ", 15, 0},
                                {11, 1, std::string(77, '.') + "\x11", 15, 4},
                            });
  EXPECT_GE(error.last_seen - error.first_seen, 2.0);
  EXPECT_EQ(Row(6), "");  // cleared, and the dialog asks again
  EXPECT_EQ(Text(11, 1, 3), "...");
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(ScreensTest, CnamesDialogNamesTheFileItCannotOpen) {
  AtATerminal();
  MakeFolder("PCB/MAIN/CNAMES");  // a folder is no file to read
  Sighting error{6, 22, "** ERROR: FILE DOES NOT EXIST"};
  Watch({&error});
  // The last Enter is an empty CNAMES answer, which stands for \PCB\MAIN\CNAMES, here the folder
  // made above.
  EXPECT_THROW(Run("1\rBBS\r\r"), InputEnded);
  ASSERT_TRUE(error.last.has_value());
  // The path follows the message directly: 29 characters from column 22 end in column 50, so the
  // path starts in column 51.
  ExpectTexts(*error.last, {
                               {6, 22, error.text, 15, 1},
                               {6, 51, " \\PCB\\MAIN\\CNAMES", 15, 0},
                               {13, 18, "            NAME/LOCATION of CNAMES          ", 14, 0},
                               {17, 18, " file.         Example;   C:\\PCB\\MAIN\\CNAMES ", 15, 0},
                               {19, 18, " Just Press ENTER if its \\PCB\\MAIN\\CNAMES    ", 10, 0},
                               {11, 25, std::string(30, '.') + "\x11", 15, 4},
                           });
  EXPECT_EQ(Row(6), "");
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(ScreensTest, HeaderPathDialogWaitsForAKeyAfterAMissingFolder) {
  AtATerminal();
  // An empty CNAMES is enough to get past the CNAMES dialog to the header path.
  Put("PCB/MAIN/CNAMES", "");
  // The key after the message is the one it waits for.
  EXPECT_THROW(Run("1\rBBS\r\r\\NOPE\r"), InputEnded);
  // The input ended during the wait for a key, so the error is still on the final screen and no
  // Sighting is needed.
  ExpectTexts(host_->screen(), {
                                   {21, 30, "ERROR! PATH DOES NOT EXIST!", 15, 4},
                                   {13, 18, "              DIR HEADER PATH                ", 14, 0},
                                   {19, 18, " to. The SubDirectory MUST ALREADY EXIST!    ", 15, 0},
                                   {20, 18, " Press Enter to accept: C:\\", 15, 0},
                               });
  EXPECT_FALSE(host_->screen().cursor_visible());
  EXPECT_EQ(Beeps(), 1);
  host_->keys.Type("x");
  EXPECT_THROW(RunKvconfig(host_->platform()), InputEnded);
}

// Shows how answers are normalised before the review. Only the exact answer "9999" means all
// conferences. In a list, each item is padded to four digits behind a slash and an empty item
// becomes 0000, so "5,,7" reads /0005/0000/0007. An empty header path becomes the current folder,
// and a closing backslash is added only where it is missing.
TEST_F(ScreensTest, ReviewShowsTheAnswersAsStored) {
  MakeFolder("HDRS");
  MakeFolder("SUB");
  Put("PCB/MAIN/CNAMES", "");
  struct Case {
    std::string conferences, header, here;
    std::string selection_shown, header_shown;
  };
  const Case cases[] = {
      {"9999", "", "", "9999 (ALL Conferences with Directories)", "C:\\"},
      {"9999,5", "\\HDRS", "", "/9999/0005", "\\HDRS\\"},
      {"5,,7", "C:\\HDRS\\", "", "/0005/0000/0007", "C:\\HDRS\\"},
      {"0", "", "SUB", "0000", "C:\\SUB\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conferences);
    // The current folder is part of the case: with an empty header answer, running in SUB must
    // give C:\SUB\.
    MoveTo(c.here.empty() ? root_ : Host(c.here));
    // Input ends at the review's question.
    EXPECT_THROW(Run(c.conferences + "\rMy BBS\r\r" + c.header + "\r"), InputEnded);
    const Screen& s = host_->screen();
    // The title box, drawn again over the cleared screen.
    EXPECT_EQ(s.TextAt(2, 25, 30), " Kalvo AutoConfiguration Tool ");
    // Each stored value starts in the column right after its label. "BBS Name:" has 9 characters
    // from column 11, so its value starts in column 20 with a blank.
    ExpectTexts(s, {
                       {5, 10, " Before Proceeding, take a moment to review what your ", 7, 0},
                       {8, 10, " oppertunity!                                         ", 7, 0},
                       {11, 11, "Conferences to be Configured:", 14, 3},
                       {11, 40, " " + c.selection_shown, 15, 0},
                       {13, 11, "BBS Name:", 14, 3},
                       {13, 20, " My BBS", 15, 0},
                       {15, 11, "CNames NAME & LOCATION:", 14, 3},
                       {15, 34, " \\PCB\\MAIN\\CNAMES", 15, 0},
                       {17, 11, "Dir HEADER PATH:", 14, 3},
                       {17, 27, " " + c.header_shown, 15, 0},
                       {21, 10, "Proceed with Above Information (Y/N) ? ...\x11", 14, 4},
                   });
  }
}

TEST_F(ScreensTest, ReviewAnswers) {
  AtATerminal();
  PutBoard(1);
  struct Case {
    std::string answer;
    int beeps;
    bool configured;
  };
  // Neither letter asks again; Y is looked for first.
  for (const Case& c : {Case{"NO\r", 0, false}, Case{"x\rno\r", 1, false}, Case{"\rYES", 1, true},
                        Case{"NY\r", 0, true}}) {
    SCOPED_TRACE(c.answer);
    // A file left by an earlier case would make the Exists check below meaningless, and would
    // bring up the overwrite question, which takes a key meant for the HEADS.BAT offer.
    std::remove(Host("CONF0000.CFG").c_str());
    MoveTo(root_);
    // The two Enters after the BBS name accept the default CNAMES and header path. Only an
    // accepted review reaches the HEADS.BAT offer, so only then is the closing N supplied.
    EXPECT_EQ(Run("0\rBBS\r\r\r" + c.answer + (c.configured ? "N\r" : "")), 0);
    EXPECT_EQ(Exists("CONF0000.CFG"), c.configured);
    EXPECT_FALSE(Exists("CFG.LST"));
    EXPECT_EQ(Beeps(), c.beeps);
    // The cursor ends in the same place whether the review was accepted or declined.
    EXPECT_EQ(host_->screen().row(), 24);
    EXPECT_EQ(host_->screen().col(), 79);
  }
}

// The frame is 79 columns wide, with dividers in columns 8, 40 and 53; rows 3 to 5 must agree on
// them. Row 24 leaves out columns 35 to 47, the 13 places of the status text, which changes from
// "Processing..." to "Done!" while the rest stays.
const std::vector<Text> kFrame = {
    {1, 1, "\xD5" + std::string(77, '\xCD') + "\xB8", 9, 0},
    {2, 1, "\xB3", 9, 0},
    {2, 32, "KVConfig", 15, 0},
    {2, 69, "Kalvo 3.0 \xB3", 9, 0},
    {3, 1,
     "\xC6" + std::string(6, '\xCD') + "\xD1" + std::string(31, '\xCD') + "\xD1" +
         std::string(12, '\xCD') + "\xD1" + std::string(25, '\xCD') + "\xB5",
     9, 0},
    {4, 1, "\xB3 ", 9, 0},
    {4, 3, "Area", 13, 0},
    {4, 8, "\xB3  ", 9, 0},
    {4, 11, " Conference Name", 13, 0},
    {4, 40, "\xB3 ", 9, 0},
    {4, 42, "ConfigFile", 13, 0},
    {4, 53, "\xB3  ", 9, 0},
    {4, 56, "CFG Disposition", 13, 0},
    {4, 79, "\xB3", 9, 0},
    {5, 1,
     "\xD4" + std::string(6, '\xCD') + "\xCF" + std::string(31, '\xCD') + "\xCF" +
         std::string(12, '\xCD') + "\xCF" + std::string(25, '\xCD') + "\xBE",
     9, 0},
    {24, 2, std::string(33, ' '), 0, 7},
    {24, 48, std::string(31, ' '), 0, 7},
};

TEST_F(ScreensTest, ProgressTableScrollsUnderItsFrame) {
  PutBoard(25);
  // The older file makes the run stop and ask at the last conference, which freezes the table in
  // its fully scrolled state.
  Put("CONF0024.CFG", "old");
  // Input ends at the overwrite question of the last conference.
  EXPECT_THROW(Run(Answers("9999")), InputEnded);
  const Screen& s = host_->screen();
  ExpectTexts(s, kFrame);
  // Rows 6 to 22 hold 17 conferences. Of 25, the first 8 have scrolled away, which puts conference
  // 8 on row 6 and conference 24 on row 22.
  ExpectTexts(s, {{24, 35, "Processing...", 1, 7, true}});
  // Conferences 0 to 7 scrolled out; 8 is on the first row.
  ExpectTexts(s, {
                     {6, 1, "      8 Conference 8", 14, 0},
                     {6, 41, "CONF0008.CFG  File Created.  OK!       ", 14, 0},
                     {21, 1, "     23 Conference 23", 14, 0},
                     {22, 1, "     24 Conference 24", 14, 0},
                     {22, 41, "CONF0024.CFG  Exists! Overwrite (Y/N)?", 12, 0},
                 });
  // Row 23 lies below the scrolling rows and is where errors appear, so scrolling must leave
  // nothing there.
  EXPECT_EQ(Row(23), "");
}

TEST_F(ScreensTest, RowsOfTheTable) {
  Put("L", DirList({{"C:\\D1", "One"}}));
  Put("PCB/MAIN/CNAMES",
      Cnames({
          {"Main Board", "C:\\UP", "C:\\M0", "C:\\L"},
          {"Same Menu", "C:\\UP", "C:\\M0", "C:\\L"},
          {"No Lists", "C:\\UP", "C:\\M2", ""},
          {"Skipped", "C:\\UP", "C:\\M3", "C:\\L"},
          {"A Name Longer Than Thirty-Two Characters", "C:\\UP", "C:\\M4", "C:\\NOPE"},
          {"Skipped Last", "C:\\UP", "C:\\M5", "C:\\L"},
      }));
  // The totals later replace the table. The last screen still showing "Processing..." is therefore
  // the finished table.
  Sighting table{24, 35, "Processing..."};
  Watch({&table});
  // Conferences 3 and 5 are left out to get unselected rows in the middle and at the end. The
  // status is 1 because the directory list C:\NOPE of conference 4 cannot be opened.
  EXPECT_EQ(Run(Answers("0,1,2,4") + "N\r"), 1);
  ASSERT_TRUE(table.last.has_value());
  // Conferences not chosen flash past on one row; the last one stays.
  ExpectTexts(*table.last,
              {
                  {6, 1, "      0 Main Board" + std::string(22, ' '), 14, 0},
                  {6, 41, "CONF0000.CFG  File Created.  OK!       ", 14, 0},
                  {7, 1, "      1 Same Menu", 14, 0},
                  {7, 41, "Not Created   Duplicate of MAIN", 4, 0},
                  {8, 1, "      2 No Lists", 14, 0},
                  {8, 41, "Not Created   No CNAMES Dir Structure  ", 2, 0},
                  // Cut at column 40, so the file name keeps its column.
                  {9, 1, "      4 A Name Longer Than Thirty-Two ChCONF0004.CFG", 14, 0},
                  {9, 41, "CONF0004.CFG  File Created.  OK!       ", 14, 0},
                  {10, 1, "      5 Not Selected for Configuration", 12, 0},
                  {23, 2, "** ERR: FILE ( C:\\NOPE ) ON OPEN: 53 ", 14, 0},
              });
  // Six conferences take only five rows, as conference 4 was written over the row of the
  // unselected conference 3.
  EXPECT_EQ(RowOf(*table.last, 11), "");
}

TEST_F(ScreensTest, TotalsAndTheOffer) {
  AtATerminal();
  // 120 conferences, 7 of them chosen.
  PutBoard(120, "C");
  // The "?" is refused at the HEADS.BAT offer, and the N then declines it.
  EXPECT_EQ(Run(Answers("1,2,3,50,60,70,119") + "?\rN\r"), 0);
  const Screen& s = host_->screen();
  EXPECT_EQ(s.TextAt(2, 32, 8), "KVConfig");  // the frame stays above the totals
  // The first total counts all 120 CNAMES blocks, chosen or not, and the second only the 7 files
  // created. Both are right-aligned in four places.
  ExpectTexts(s, {
                     {24, 35, "   Done!     ", 6, 7, true},
                     {10, 25, "Number Of CNAMES Area's .........: ", 6, 0},
                     {10, 60, " 120", 15, 0},
                     {12, 25, "CONFxxx.CFG Files Created........: ", 6, 0},
                     {12, 60, "   7", 15, 0},
                     {17, 15, " I can create a HEADS.BAT file for you that can be used ", 10, 0},
                     {18, 15, " to AutoMatically Create all your DIR HEADERS and MENUS.", 10, 0},
                     {20, 15, "      Would You like me to Create this for you?         ", 10, 0},
                     {22, 15, "                  (Y/N) => N", 10, 0},
                 });
  // Every row between the frame and the status line that holds no total or offer text must be
  // blank, or remains of the progress table would show through.
  for (int row : {6, 7, 8, 9, 11, 13, 14, 15, 16, 23}) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(Beeps(), 1);  // the offer's answer "?"
  EXPECT_FALSE(Exists("HEADS.BAT"));
}

}  // namespace
}  // namespace kalvo
