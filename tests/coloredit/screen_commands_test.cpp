// Reset (Alt-R), the file list (Alt-L), the help pages (Alt-H), the exit
// question (Esc), and keys that reach the editor while a command runs.
#include "editor_fixture.h"

namespace kalvo {
namespace {

using ScreenCommandTest = EditorTest;

// Three runs: the question left open, then N, then y. After N the blank box edge shows that the
// loaded NOBOXCHAR still holds.
TEST_F(ScreenCommandTest, ResetBringsBackTheStartingLookButNotTheFileName) {
  Put("CONF0004.COL", "BOXTOP=@X1F\r\nCLEAR \r\nNOBOXCHAR\r\n");
  RunKeys(key::F9 + "4" + key::Enter + key::Tab + key::Tab + key::AltR);
  EXPECT_EQ(Text(20, 30, 20), " Reset Screen (Y/N) ");
  EXPECT_EQ(LookAt(20, 30), (Look{15, 4, true}));

  RunKeys(key::F9 + "4" + key::Enter + key::AltR + "N");
  EXPECT_EQ(State().conference_text, "0004");
  EXPECT_EQ(Text(1, 8, 1), " ");
  EXPECT_EQ(Row(20), "");

  RunKeys(key::F9 + "4" + key::Enter + key::Tab + key::Tab + key::AltR + "y");
  EXPECT_EQ(State().current, kBoxTop);
  EXPECT_EQ(State().file_name, "CONF0004.COL");
  EXPECT_EQ(State().elements[kBoxTop].foreground, 7);
  // The box has its lines again, in white on black.
  EXPECT_EQ(Text(1, 8, 2), "\xD5\xCD");
  EXPECT_EQ(LookAt(1, 8), (Look{7, 0}));
  // The conference field is blank here and not NONE, although file_name still holds the loaded
  // file.
  EXPECT_EQ(Text(21, 16, 59), "CONFERENCE:       Field: BOXTOP       CLEAR OFF            ");
}

// Nineteen names fill rows 1 to 19 and the prompt takes row 20. The end of the list then prompts
// once more on row 1 of an emptied screen, so two keys are needed.
TEST_F(ScreenCommandTest, FileListOfNineteenNamesPromptsTwice) {
  for (int n = 1; n <= 19; ++n)
    Put("CONF00" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".COL", "");
  // Were either of these two files listed, there would be more than nineteen names and the second
  // screen would not be empty below its prompt.
  Put("KALVO.COL", "");  // the default file is not in the list
  Put("CONF0001.CFG", "");
  RunKeys(key::Tab + key::AltL + " " + " ");
  const Screen* first = FrameWith(20, 1, "                         Press any Key to Continue...");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->TextAt(1, 1, 13), "CONF0001.COL ");
  EXPECT_EQ(first->TextAt(19, 1, 13), "CONF0019.COL ");
  const Screen* second = FrameWith(1, 1, "                         Press any Key to Continue...");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->TextAt(2, 1, 80), std::string(80, ' '));
  // Afterwards the sample is drawn again and BOXTOP is current.
  EXPECT_EQ(State().current, kBoxTop);
  EXPECT_EQ(Text(2, 10, 8), "Fennmoor");
  EXPECT_EQ(Text(21, 41, 6), "BOXTOP");
}

// The command lines are copied before help is opened and compared after it closes, since help may
// only draw above row 22.
TEST_F(ScreenCommandTest, HelpShowsThreePagesAndLeavesTheCommandLines) {
  RunKeys("");
  std::vector<std::vector<Cell>> command_lines = {Cells(22), Cells(23), Cells(24)};
  RunKeys(key::Tab + key::AltH + "a" + "b" + "c");
  const Screen* page1 = FrameWith(21, 1, "                      Press any Key to Continue...");
  ASSERT_NE(page1, nullptr);
  EXPECT_EQ(page1->TextAt(1, 1, 70), "          KVColors HELP:" + std::string(46, ' '));
  EXPECT_EQ(page1->TextAt(10, 1, 64),
            "              See the Documentation concerning Default Colors...");
  EXPECT_EQ(page1->TextAt(16, 11, 29), "F1  ForeGround Colour DOWN  \\");
  EXPECT_EQ(page1->At(3, 11).fg, 3);
  // The prompts of pages 1 and 2 differ in indent and in the blank before the dots, so each text
  // finds its own page. Page 3 has no prompt and is found by its heading.
  const Screen* page2 = FrameWith(21, 1, "                    Press any Key to Continue ... ");
  ASSERT_NE(page2, nullptr);
  EXPECT_EQ(page2->TextAt(1, 11, 23), "KVColors HELP:   Page 2");
  EXPECT_EQ(page2->TextAt(4, 1, 30), "                   replaces th");
  const Screen* page3 = FrameWith(1, 11, "KVColors HELP:    Page 3");
  ASSERT_NE(page3, nullptr);
  EXPECT_EQ(page3->TextAt(15, 1, 39), std::string(29, ' ') + "Thank-You!");
  EXPECT_EQ(page3->At(15, 30).fg, 15);
  EXPECT_EQ(page3->At(4, 11).fg, 3);
  EXPECT_EQ(page3->RowText(21), std::string(80, ' '));  // no prompt on page 3
  EXPECT_EQ(State().current, kBoxTop);
  EXPECT_EQ(Text(2, 10, 8), "Fennmoor");
  for (int row = 22; row <= 24; ++row) EXPECT_EQ(Cells(row), command_lines[row - 22]) << row;
}

// A wrong key beeps and leaves the question standing; only then does n close it. The beep count
// belongs to the host and adds up over both runs.
TEST_F(ScreenCommandTest, ExitAsksAgainAfterAWrongKey) {
  RunKeys(key::Esc + "x");
  EXPECT_EQ(Text(19, 24, 27), " (EXIT) Are You Sure (Y/N) ");
  EXPECT_EQ(LookAt(19, 24), (Look{15, 1, true}));
  EXPECT_EQ(Beeps(), 1);
  RunKeys(key::Esc + "x" + "n");
  EXPECT_EQ(Row(19), "");
  EXPECT_EQ(Beeps(), 2);  // one more beep, from the second run
}

// The text stands on row 12 from column 28: eleven empty rows above it, thirteen line ends after
// its own, 25 rows in all. The window, which ended at row 21 while editing, covers the whole
// screen again.
TEST_F(ScreenCommandTest, ExitEndsWithGoodBye) {
  EXPECT_EQ(RunToEnd(key::F2), 0);
  EXPECT_EQ(host_->ScreenText(), std::string(11, '\n') + std::string(27, ' ') +
                                     "GoodBye from KVColors!\n" + std::string(13, '\n'));
  EXPECT_EQ(LookAt(12, 28), (Look{14, 0}));
  EXPECT_EQ(host_->screen().row(), 24);
  EXPECT_EQ(host_->screen().window_bottom(), 25);
}

// RunKeys is not used because each key needs its own time. F2 at 1.0 falls into the error pause
// and F4 at 10.0 comes after it. An F2 that got through would make the foreground 8; background 1
// shows that F4 did.
TEST_F(ScreenCommandTest, ACommandKeyTypedDuringACommandIsLost) {
  // Typed by a person: the F2 pressed while the load error shows ends its
  // pause and is dropped; the F4 after the dialog works.
  host_->keys.SetTyped(true);
  host_->keys.Press(key::F9);
  host_->keys.Press("4", 0.1);
  host_->keys.Press("2", 0.2);
  host_->keys.Press(key::Enter, 0.3);
  host_->keys.Press(key::F2, 1.0);
  host_->keys.Press(key::F4, 10.0);
  editor_ = std::make_unique<ColourEditor>(host_->platform());
  EXPECT_THROW(editor_->Run(), InputEnded);
  EXPECT_TRUE(EverShown("ERROR: File (CONF0042.COL) Does Not Exist..."));
  EXPECT_EQ(State().elements[kBoxTop].foreground, 7);
  EXPECT_EQ(State().elements[kBoxTop].background, 1);
}

// The same rule after a successful save: F2 cuts the Done pause short but does not step the
// colour, so the foreground stays 7. CONF0012.COL does not exist beforehand, so no overwrite
// question takes the key.
TEST_F(ScreenCommandTest, AKeyThatEndsTheDonePauseIsLost) {
  host_->keys.SetTyped(true);
  host_->keys.Press(key::F10);
  host_->keys.Press("1", 0.1);
  host_->keys.Press("2", 0.2);
  host_->keys.Press(key::Enter, 0.3);
  host_->keys.Press(key::F2, 0.5);
  editor_ = std::make_unique<ColourEditor>(host_->platform());
  EXPECT_THROW(editor_->Run(), InputEnded);
  EXPECT_TRUE(Exists("CONF0012.COL"));
  EXPECT_TRUE(EverShown(" Done! "));
  EXPECT_EQ(State().elements[kBoxTop].foreground, 7);
}

// The lock keys are handled while the number field waits: each clears the lock states once more,
// and neither enters a character nor closes the dialog.
TEST_F(ScreenCommandTest, LockKeysWorkInsideADialog) {
  RunKeys(key::F9 + keys::kCapsLock + "1" + keys::kNumLock);
  EXPECT_EQ(host_->keys.lock_clears, 3);  // start-up and the two keys
  EXPECT_EQ(Text(19, 60, 4), "1...");
}

}  // namespace
}  // namespace kalvo
