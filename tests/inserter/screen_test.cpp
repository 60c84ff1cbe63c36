// What kvinclud shows: the opening screen, the selection screen, one
// directory's rows, the error display and the end of the run.
#include "inserter_fixture.h"
#include "platform/keyboard/keyboard.h"

namespace kalvo {
namespace {

// 45 columns wide, so a rule drawn from column 20 ends at column 64, the same width as the padded
// title between the two rules.
const std::string kDashes(45, '-');
// The title without its padding, 33 characters. The title row starts at column 20 with six spaces,
// so this text stands at column 26, where the tests read it with TextAt(2, 26, 33).
const std::string kTitleText = "Kalvo INCLUDE %FILESPEC INSERTION";
const std::vector<Text> kTitle = {
    {1, 20, kDashes, {4, 0}},
    {2, 20, "      Kalvo INCLUDE %FILESPEC INSERTION      ", {3, 0}},
    {3, 20, kDashes, {4, 0}},
};

using ScreenTest = InserterTest;

// Leaves a narrowed window, odd colours and a full-width row of '#' behind, then checks that the
// opening screen depends on none of them.
TEST_F(ScreenTest, OpeningScreenAlsoAfterAnotherProgramsPicture) {
  // What a program that started kvinclud may have left on the screen.
  host_->console.SetTextWindow(5, 10);
  host_->console.SetColor(1, 4);
  // All 80 columns are filled, while the opening text covers only columns 15 to 69. Anything not
  // cleared would show beside it in the whole-screen comparison below.
  host_->console.PrintAt(7, 1, std::string(80, '#'));
  // With no keys typed, the wait runs out of input and throws, which leaves the screen standing as
  // it was at the prompt.
  EXPECT_THROW(Run(""), InputEnded);  // waits for the space bar
  const Screen& s = host_->screen();
  ExpectTexts(s, kTitle);
  ExpectTexts(s, {
                     {6, 15, "This Kalvo utility can save you a tremendous amount of ", {15, 0}},
                     {7, 15, "time! It will automatically insert the correct FILESPEC", {15, 0}},
                     {8, 15, "filename into each of the PCBoard File Directories that", {15, 0}},
                     {9, 15, "are defined inside each of the CONF???.CFG files. You  ", {15, 0}},
                     {10, 15, "Must have already run the CONFIGURE OPTION in order for", {15, 0}},
                     {11, 15, "this utility to work.                                  ", {15, 0}},
                     {13, 15, "No backup files will be left on your disk if the File- ", {15, 0}},
                     {14, 15, "Spec is successfully inserted into the Directories...  ", {15, 0}},
                     {18, 15, "Press the SpaceBar to proceed; any other key to Abort: ", {14, 0}},
                 });
  // The whole screen, so leftovers anywhere fail the test. Each row ends in a newline and loses
  // its trailing blanks, hence 25 newlines in all and no space after "amount of".
  EXPECT_EQ(host_->ScreenText(),
            "                   " + kDashes +
                "\n"
                "                         Kalvo INCLUDE %FILESPEC INSERTION\n"
                "                   " +
                kDashes +
                "\n\n\n"
                "              This Kalvo utility can save you a tremendous amount of\n"
                "              time! It will automatically insert the correct FILESPEC\n"
                "              filename into each of the PCBoard File Directories that\n"
                "              are defined inside each of the CONF???.CFG files. You\n"
                "              Must have already run the CONFIGURE OPTION in order for\n"
                "              this utility to work.\n\n"
                "              No backup files will be left on your disk if the File-\n"
                "              Spec is successfully inserted into the Directories...\n\n\n\n"
                "              Press the SpaceBar to proceed; any other key to Abort:\n"
                "\n\n\n\n\n\n\n");
  // The cursor waits right behind the prompt: 55 characters from column 15 end at column 69, so it
  // stands at 70.
  EXPECT_EQ(s.row(), 18);
  EXPECT_EQ(s.col(), 70);
  // Rows 1 to 3 lie outside the window, which is what keeps the title in place when later screens
  // clear the rows below it.
  EXPECT_EQ(s.window_top(), 4);
  EXPECT_EQ(s.window_bottom(), 24);
}

TEST_F(ScreenTest, SelectionScreen) {
  // The space passes the opening screen and "12" goes into the field. Without Enter the field
  // keeps waiting, so the input ends with the half-typed answer still on display.
  EXPECT_THROW(Run(" 12"), InputEnded);  // waits for more of the answer
  const Screen& s = host_->screen();
  EXPECT_EQ(s.TextAt(2, 26, 33), kTitleText);  // the title stays above the window
  ExpectTexts(s, {
                     {8, 18, "  INCLUDE %FILESPEC IN WHICH CONFERENCE(S)      ", {14, 0}},
                     {9, 18, "  ----------------------------------------      ", {14, 0}},
                     {11, 20, "12" + std::string(38, '.') + "\x11", {15, 4}},
                     {14, 15, " Enter the Number(s) of the Conference(s) you want to", {15, 0}},
                     {15, 15, " Install... Separate Conference Numbers with a COMMA.", {15, 0}},
                     {17, 15, "    Dont Forget; MAIN BOARD is Conference ZERO! (0)     ", {15, 0}},
                     {18, 15, "      To Install ALL Conferences, Enter 9999.    ", {14, 0}},
                     {19, 15, "      <ENTER> alone to Abort...", {7, 0}},
                 });
  EXPECT_EQ(s.TextAt(6, 1, 80), std::string(80, ' '));  // the opening text is gone
  // The field starts at column 20 and is 40 wide: two digits and 38 dots, with the end mark at
  // column 60. After two digits the cursor is at 20 + 2 = 22.
  EXPECT_EQ(s.row(), 11);
  EXPECT_EQ(s.col(), 22);
}

// A board with one conference and one directory, whose DIR file has a title line above its first
// entry, so that a run has something to replace. Tests change the files before calling Run.
class DirectoryScreenTest : public InserterTest {
 protected:
  DirectoryScreenTest() {
    // The second line names the folder that goes into the filespec line, the third the DIR file.
    // Conference 5 and directory 1 therefore give %D:\PCB\HDRS\KLV0005.001 and the backup
    // DBKP0005.001 beside the DIR file.
    Put("CONF0005.CFG",
        "BBS\r\nMENU5,D:\\PCB\\HDRS\\\r\n1,D:\\PCB\\DIRS\\DIR1,000000000000,0,0,Games\r\n");
    Put("d/PCB/DIRS/DIR1", "Title\r\n" + Entry("GAMES.ZIP", "1234", "A game") + "\r\n");
  }
};

TEST_F(DirectoryScreenTest, OneDirectorysRows) {
  EXPECT_EQ(Run(" 5\r"), 0);
  const Frame* done = FrameWith(18, 37, " Done ! ");
  ASSERT_NE(done, nullptr);
  // Virtual time, not real waiting: the frame gathers the clock's advance for as long as no cell
  // changes, so this is the length of the pause.
  EXPECT_NEAR(done->seconds, 1.0, 0.01);
  EXPECT_EQ(done->screen.TextAt(2, 26, 33), kTitleText);
  ExpectTexts(done->screen, {
                                {10, 10, "Conference Number", {15, 3}},
                                {10, 27, " 0005", {14, 0}},
                                {12, 10, "PCBoard Directory", {15, 3}},
                                {12, 27, " 001", {12, 0}},
                                {12, 31, "  D:\\PCB\\DIRS\\DIR1", {3, 0}},
                                {14, 10, "Creating Backup File:", {15, 3}},
                                {14, 31, "  D:\\PCB\\DIRS\\DBKP0005.001", {12, 0}},
                                {16, 10, "DIR FileSpec =", {15, 0}},
                                {16, 24, "%D:\\PCB\\HDRS\\KLV0005.001", {14, 0}},
                                {17, 10, "Positioning Past Header Records....", {2, 0}},
                                {18, 10, "Writing New Directory...", {7, 0}},
                                {18, 37, " Done ! ", {15, 0, true}},
                            });
  // Nothing else on the rows of the window.
  for (int row : {4, 5, 6, 7, 8, 9, 11, 13, 15, 19, 20, 21, 22, 23, 24})
    EXPECT_EQ(done->screen.TextAt(row, 1, 80), std::string(80, ' ')) << "row " << row;
}

// Creating the file counts as success, hence status 0. The message takes row 17, and row 18 stays
// blank because there is no old directory to write anew.
TEST_F(DirectoryScreenTest, MissingDirFileIsReportedCreated) {
  std::filesystem::remove(Host("d/PCB/DIRS/DIR1"));
  EXPECT_EQ(Run(" 5\r"), 0);
  const Frame* created = FrameWith(17, 10, "Dir File did not exist.  CREATED by Kalvo!");
  ASSERT_NE(created, nullptr);
  ExpectTexts(created->screen, {{17, 10, "Dir File did not exist.  CREATED by Kalvo!", {4, 0}}});
  EXPECT_EQ(created->screen.TextAt(18, 1, 80), std::string(80, ' '));
}

TEST_F(DirectoryScreenTest, ErrorDisplayThenBypass) {
  // A folder where the DIR file should be cannot be opened as a file.
  std::filesystem::remove(Host("d/PCB/DIRS/DIR1"));
  std::filesystem::create_directories(Host("d/PCB/DIRS/DIR1"));
  EXPECT_EQ(Run(" 5\r"), 1);  // bypassed
  const Frame* error = FrameWith(22, 25, "Error (");
  ASSERT_NE(error, nullptr);
  EXPECT_NEAR(error->seconds, 3.0, 0.01);
  ExpectTexts(error->screen, {
                                 {22, 25, "Error ( 75 ) On Above Directory File! ", {15, 4}},
                                 {23, 30, "       UnDefined Error        ", {15, 0, true}},
                             });
  EXPECT_EQ(Beeps(), 1);
  const Frame* bypassed = FrameWith(22, 15, "            The Above Directory was Bypassed...");
  ASSERT_NE(bypassed, nullptr);
  // Both pointers go into the same vector of frames, so the greater address is the later frame:
  // the bypass notice follows the error.
  EXPECT_GT(bypassed, error);
  EXPECT_NEAR(bypassed->seconds, 3.0, 0.01);
  // The notice is padded to 55 characters, columns 15 to 69, and so hides the whole error line,
  // which ran from column 25 to 62.
  ExpectTexts(bypassed->screen,
              {{22, 15, "            The Above Directory was Bypassed...        ", {14, 0}}});
  // The error text below stays; the error line is covered whole.
  EXPECT_EQ(bypassed->screen.TextAt(22, 1, 14), std::string(14, ' '));
  EXPECT_EQ(bypassed->screen.TextAt(23, 30, 30), "       UnDefined Error        ");
  // No frame of the run shows the filespec row: the directory was given up before that step.
  EXPECT_EQ(FrameWith(16, 10, "DIR FileSpec ="), nullptr);
}

// The key must be used up by the pause it cuts short. If it stayed waiting, it would also shorten
// the error display or the bypass notice, which must both last their full 3 seconds.
TEST_F(DirectoryScreenTest, KeyThatEndsAPauseEndsOnlyThatPause) {
  // A second directory whose DIR file is a folder: an error display.
  Put("CONF0005.CFG",
      "BBS\r\nMENU5,D:\\PCB\\HDRS\\\r\n1,D:\\PCB\\DIRS\\DIR1,0,0,0,A\r\n"
      "2,D:\\PCB\\DIRS\\DIR2,0,0,0,B\r\n");
  std::filesystem::create_directories(Host("d/PCB/DIRS/DIR2"));
  host_->keys.Type(" 5\r");
  host_->keys.Press("x", 0.5);  // during the first directory's " Done ! "
  // Nothing more is typed here; the run uses the keys queued above. One bypassed directory is
  // enough for status 1, although the first one was done.
  EXPECT_EQ(Run(""), 1);        // the second directory was bypassed
  const Frame* done = FrameWith(18, 37, " Done ! ");
  ASSERT_NE(done, nullptr);
  EXPECT_NEAR(done->seconds, 0.5, 0.06);
  const Frame* error = FrameWith(22, 25, "Error ( 75 )");
  ASSERT_NE(error, nullptr);
  EXPECT_NEAR(error->seconds, 3.0, 0.01);
  const Frame* bypassed = FrameWith(22, 15, "            The Above Directory was Bypassed...");
  ASSERT_NE(bypassed, nullptr);
  EXPECT_NEAR(bypassed->seconds, 3.0, 0.01);
}

// One way for a run to end: the keys that lead there and how many beeps are heard on the way.
struct EndCase {
  const char* name;
  std::string keys;
  int beeps;
};

class EndOfRun : public InserterTest, public ::testing::WithParamInterface<EndCase> {};

// No configuration file is written here, so even the 9999 case finds no directory to work on.
// However the run ends, the full 25-row window and the plain colour must be back for whatever uses
// the screen next.
TEST_P(EndOfRun, LeavesAClearScreenWithTheCursorOnRow20) {
  EXPECT_EQ(Run(GetParam().keys), 1);  // no directory was done
  const Screen& s = host_->screen();
  EXPECT_EQ(host_->ScreenText(), std::string(25, '\n'));
  EXPECT_EQ(s.row(), 20);
  EXPECT_EQ(s.col(), 1);
  EXPECT_EQ(ColourAt(s, 1, 1), (Colour{7, 0}));
  EXPECT_EQ(s.window_top(), 1);
  EXPECT_EQ(s.window_bottom(), 25);
  EXPECT_EQ(Beeps(), GetParam().beeps);
}

// Leaving at the opening screen is silent, while leaving the selection field by Enter or Esc beeps
// once.
INSTANTIATE_TEST_SUITE_P(Ways, EndOfRun,
                         ::testing::Values(EndCase{"AnyOtherKeyAborts", "x", 0},
                                           EndCase{"EnterAloneAborts", " \r", 1},
                                           EndCase{"EscAborts", " \x1b", 1},
                                           EndCase{"AfterTheWork", " 9999\r", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// CONF01.CFG is two characters shorter than CONF0000.CFG. Drawn over it without padding, the row
// would read "CONF01.CFGFG".
TEST_F(ScreenTest, ShorterConfigurationNameCoversTheLongerOneBeforeIt) {
  Put("CONF0000.CFG", Lines({"BBS", "MENU0,HDRS\\", "1,DIR0,0,0,0,x"}));
  Put("CONF01.CFG", Lines({"BBS", "MENU1,HDRS\\", "1,DIR1,0,0,0,x"}));
  EXPECT_EQ(Run(" 9999\r"), 0);
  ASSERT_NE(FrameWith(8, 30, "CONF0000.CFG"), nullptr);
  // Searches by the first six characters only, so that a badly covered name is still found and the
  // comparison below shows what is wrong with it.
  const Frame* second = FindFrame([](const Screen& s) { return s.TextAt(8, 30, 6) == "CONF01"; });
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->screen.TextAt(8, 30, 12), "CONF01.CFG  ");
}

// Enter on the empty field ends the run before KALVO.INC is created, so an abort leaves no such
// file in the board folder.
TEST_F(ScreenTest, AbortWritesNoWorkList) {
  EXPECT_EQ(Run(" \r"), 1);  // nothing selected
  EXPECT_FALSE(Exists("KALVO.INC"));
}

}  // namespace
}  // namespace kalvo
