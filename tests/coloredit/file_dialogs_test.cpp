// The load (F9) and save (F10) dialogs: what they ask, the files they read
// and write, and what they leave when a file is missing or cannot be
// written.
#include <sys/stat.h>

#include "editor_fixture.h"
#include "support/fault_seam.h"

namespace kalvo {
namespace {

using FileDialogTest = EditorTest;
using testing::FaultPlan;
using testing::ScopedFaultPlan;

/// A colour file as the editor writes it on the test clock's day
/// (2026-12-22 14:30) with every element white on black.
std::string WhiteOnBlackFile(const std::string& switches = "") {
  // `switches` goes in between the signature line and the first element, so a caller passes whole
  // lines with their own CR LF, such as "CLEAR \r\n". Saved files are compared with this byte for
  // byte, the space after CLEAR included.
  return "Created by KVColor 12-22-2026 AT 14:30\r\nKALVO13\r\n" + switches +
         "BOXTOP=@X07\r\nBBSNAME=@X07\r\nBOXTITLES=@X07\r\nDIRNUMBER=@X07\r\n"
         "DESCRIPTION=@X07\r\nFILES=@X07\r\nBYTES=@X07\r\n;M=@X07\r\n;S=@X07\r\n"
         "BOXBOTTOM=@X07\r\nTOTALS=@X07\r\n";
}

TEST_F(FileDialogTest, LoadAsksForTheConferenceInThePromptArea) {
  RunKeys(key::F9);
  EXPECT_EQ(Text(19, 20, 39), "LOAD COLOR FILE FOR CONFERENCE NUMBER ?");
  EXPECT_EQ(LookAt(19, 20), (Look{11, 4}));
  EXPECT_EQ(Text(20, 20, 40), " 1 thru 998 (0=Main Board 9999=Default) ");
  EXPECT_EQ(LookAt(20, 20), (Look{15, 0}));
  // The entry field is four dots and an arrow. The 39-character question from column 20 ends at
  // column 58, so the field at 60 stands clear of it.
  EXPECT_EQ(Text(19, 60, 5), "....\x11");
  EXPECT_EQ(LookAt(19, 60), (Look{15, 0}));
}

TEST_F(FileDialogTest, LoadWithEnterThenNChangesNothing) {
  Put("CONF0000.COL", "BOXTOP=@X1F\r\n");
  RunKeys(key::F9 + key::Enter);
  EXPECT_EQ(Text(19, 20, 45), "  Load MAIN BOARD (0) Colours (Y/N) ?        ");
  EXPECT_EQ(LookAt(19, 20), (Look{2, 0}));
  // RunKeys builds a new editor for each call, so the dialog is opened again from the start here
  // instead of going on from the question above.
  RunKeys(key::F9 + key::Enter + "n");
  EXPECT_EQ(State().conference_text, "NONE");
  EXPECT_EQ(State().elements[kBoxTop].foreground, 7);
  EXPECT_EQ(Row(19), "");
  EXPECT_EQ(Row(20), "");
  EXPECT_EQ(Text(21, 28, 4), "NONE");
}

TEST_F(FileDialogTest, LoadWithEnterThenYReadsTheMainBoardFile) {
  Put("CONF0000.COL", "BOXTOP=@X1F\r\nCLEAR \r\n");
  // The two Tabs leave BOXTOP first; otherwise the check of the Field text below could not tell
  // that a load makes element 1 current again.
  RunKeys(key::Tab + key::Tab + key::F9 + key::Enter + "y");
  EXPECT_EQ(State().conference_text, "0000");
  EXPECT_EQ(State().file_name, "CONF0000.COL");
  // In a code the first hex digit is the background and the second the foreground: @X1F gives
  // background 1 and foreground 15.
  EXPECT_EQ(State().elements[kBoxTop].foreground, 15);
  EXPECT_EQ(State().elements[kBoxTop].background, 1);
  EXPECT_TRUE(State().clear_screen);
  // Element 1 is current again and the sample shows the loaded colours.
  EXPECT_EQ(Text(21, 16, 59), "CONFERENCE: 0000  Field: BOXTOP       CLEAR ON             ");
  EXPECT_EQ(LookAt(1, 8), (Look{15, 1}));
}

TEST_F(FileDialogTest, LoadOfAMissingFileNamesItAndShowsNone) {
  EXPECT_EQ(RunToEnd(key::F9 + "42" + key::Enter), 1);  // an error message was shown
  // The dialog blanks its message again before the run ends, so the test looks for it among the
  // pictures kept while the editor waited, not on the final screen.
  const Screen* error = FrameWith(19, 20, "ERROR: File (CONF0042.COL) Does Not Exist...");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->At(19, 20).fg, 14);
  EXPECT_EQ(error->At(19, 20).bg, 1);
  EXPECT_EQ(error->TextAt(20, 20, 33), "     Use Alt-L to List ColorFiles");
  EXPECT_EQ(error->TextAt(18, 1, 80), std::string(80, ' '));
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(FileDialogTest, LoadOfAMissingFileKeepsTheColours) {
  // F2 first steps the foreground of BOXTOP from 7 to 8. Without it, colours that were kept would
  // look the same as colours set back to the start.
  RunKeys(key::F2 + key::F9 + "42" + key::Enter);
  EXPECT_EQ(State().conference_text, "NONE");
  // With no file loaded the name is 11 spaces, not an empty string.
  EXPECT_EQ(State().file_name, std::string(11, ' '));
  EXPECT_EQ(Text(21, 28, 4), "NONE");
  EXPECT_EQ(State().elements[kBoxTop].foreground, 8);
  EXPECT_EQ(Row(19), "");
  EXPECT_EQ(Row(20), "");
}

TEST_F(FileDialogTest, Load9999ReadsTheDefaultFileAndKeepsCodesOfEarlierFiles) {
  Put("KALVO.COL", "BBSNAME=@X4F\r\nNOBOXCHAR\r\n");
  Put("CONF0003.COL", "BBSNAME=@X1E\r\nBYTES=@X2A\r\n");
  // BYTES is not in KALVO.COL: it keeps the code of the file read before.
  RunKeys(key::F9 + "3" + key::Enter + key::F9 + "9999");
  EXPECT_EQ(State().conference_text, "Dflt");
  EXPECT_EQ(State().file_name, "KALVO.COL");
  EXPECT_EQ(State().elements[kBbsName].foreground, 15);
  EXPECT_EQ(State().elements[kBbsName].background, 4);
  EXPECT_EQ(State().elements[kBytes].foreground, 10);
  EXPECT_EQ(State().elements[kBytes].background, 2);
  EXPECT_FALSE(State().box_chars);
  EXPECT_EQ(Text(1, 8, 3), "   ");
  EXPECT_EQ(Text(14, 14, 2), "\xDA\xC4");  // the totals box keeps its lines
}

TEST_F(FileDialogTest, EntriesOtherThan9999AreConferenceNumbers) {
  Put("CONF0000.COL", "BOXTOP=@X1F\r\n");
  Put("CONF0998.COL", "BOXTOP=@X2F\r\n");
  // "0000" needs no MAIN BOARD question; the field takes digits only.
  RunKeys(key::F9 + "0000" + key::F9 + "a9" + "9" + "8" + key::Enter);
  EXPECT_EQ(State().conference_text, "0998");
  EXPECT_EQ(State().elements[kBoxTop].background, 2);
}

TEST_F(FileDialogTest, EscCancelsEitherDialog) {
  Put("CONF0001.COL", "BOXTOP=@X1F\r\n");
  // Each Esc comes after a digit, so a number already begun must be dropped too. The first one
  // closes only the load dialog, and the F10 after it still reaches the editor.
  RunKeys(key::F9 + "1" + key::Esc + key::F10 + "2" + key::Esc);
  EXPECT_EQ(State().conference_text, "NONE");
  EXPECT_EQ(State().elements[kBoxTop].foreground, 7);
  EXPECT_FALSE(Exists("CONF0002.COL"));
  EXPECT_EQ(Row(19), "");
  EXPECT_EQ(Row(20), "");
}

TEST_F(FileDialogTest, AReadErrorKeepsTheLinesReadBeforeItAndIsReported) {
  // Lines that name no element fill the first read of the file: the
  // second read fails.
  std::string filler;
  while (filler.size() <= 64 * 1024) filler += "; no element\r\n";
  // The filler grows by 14 bytes a line and stops at 65548, the first size above 65536. With the
  // 13 bytes of the BOXTOP line before it, BBSNAME starts at offset 65561, past the first 64 KB.
  Put("CONF0006.COL", "BOXTOP=@X1F\r\n" + filler + "BBSNAME=@X2E\r\n");
  FaultPlan bad_sector;
  bad_sector.fail_read_at = 2;
  // The plan holds until the end of the scope. It is made after Put, so the count of reads starts
  // with the editor's run.
  ScopedFaultPlan faults(bad_sector);
  EXPECT_EQ(RunToEnd(key::F9 + "6" + key::Enter), 1);
  EXPECT_NE(FrameWith(19, 20, "ERROR: Reading (CONF0006.COL) Failed. REASON: 57"), nullptr);
  EXPECT_NE(FrameWith(20, 20, "     Only Part of the File was Read!"), nullptr);
  // The conference number is taken over although the read failed, so the picture that shows 0006
  // also shows which colours arrived.
  const Screen* after = FrameWith(21, 28, "0006");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->At(1, 8).bg, 1);  // BOXTOP came before the fault
  EXPECT_EQ(after->At(2, 9).bg, 0);  // BBSNAME did not
}

TEST_F(FileDialogTest, SaveThroughTheMainBoardQuestionWritesConf0000) {
  // N to the question asks for the number again; Y saves conference 0.
  EXPECT_EQ(RunToEnd(key::F10 + key::Enter + "N" + key::Enter + "Y"), 0);
  EXPECT_EQ(Get("CONF0000.COL"), WhiteOnBlackFile());
  const Screen* done = FrameWith(20, 38, " Done! ");
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->At(20, 38).fg, 6);
  EXPECT_TRUE(done->At(20, 38).blink);
  // Read from the same picture as Done!, so the status line must have the new number by the time
  // the message stands.
  EXPECT_EQ(done->TextAt(21, 28, 4), "0000");
  EXPECT_NE(FrameWith(20, 20, "Saving CONF0000.COL  Please Wait..."), nullptr);
  EXPECT_NE(std::find(Sounds().begin(), Sounds().end(), SoundEvent{1100, 0.33, false}),
            Sounds().end());
}

TEST_F(FileDialogTest, SaveRangeLineAndPromptColours) {
  RunKeys(key::F10);
  EXPECT_EQ(Text(20, 20, 41), " 1 thru 9998 (0=Main Board 9999=Default) ");
  EXPECT_EQ(LookAt(20, 20), (Look{4, 3}));  // background 11, shown as 3
  EXPECT_EQ(Text(19, 20, 39), "SAVE COLOR FILE FOR CONFERENCE NUMBER ?");
}

TEST_F(FileDialogTest, SaveOverAnExistingFileAsksFirst) {
  const std::string old_file = "BOXTOP=@X1F\r\n";
  Put("CONF0012.COL", old_file);
  // The keys run out at the question, so this run leaves the old file alone and the two runs below
  // can each give their own answer to it.
  RunKeys(key::F2 + key::F10 + "12" + key::Enter);
  EXPECT_EQ(Text(19, 20, 50), " CONF0012.COL Exists... OverWrite the File? (Y/N) ");
  EXPECT_EQ(LookAt(19, 20), (Look{15, 4, true}));
  EXPECT_EQ(Beeps(), 1);

  RunKeys(key::F2 + key::F10 + "12" + key::Enter + "N");
  EXPECT_EQ(Get("CONF0012.COL"), old_file);
  EXPECT_EQ(State().conference_text, "0012");  // changed even though declined
  EXPECT_EQ(Text(21, 28, 4), "0012");
  EXPECT_EQ(Row(19), "");

  // F8 instead of F2: the new editor starts white on black again, so the file differs from the
  // plain one by its CLEAR line alone.
  RunKeys(key::F8 + key::F10 + "12" + key::Enter + "Y");
  EXPECT_EQ(Get("CONF0012.COL"), WhiteOnBlackFile("CLEAR \r\n"));
  EXPECT_FALSE(Exists("CONF0012.$$$"));
}

TEST_F(FileDialogTest, FailedSaveIsReportedAndKeepsTheOldFile) {
  const std::string old_file = "BOXTOP=@X1F\r\n";
  Put("CONF0012.COL", old_file);
  FaultPlan disk_full;
  disk_full.fail_write_at = 1;
  // Made after Put, so the old file is already in place when the first write is set to fail.
  ScopedFaultPlan faults(disk_full);
  EXPECT_EQ(RunToEnd(key::F10 + "12" + key::Enter + "Y"), 1);
  EXPECT_EQ(Get("CONF0012.COL"), old_file);
  EXPECT_FALSE(Exists("CONF0012.$$$"));
  EXPECT_FALSE(EverShown(" Done! "));
  const Screen* error = FrameWith(19, 20, "ERROR: Saving (CONF0012.COL) Failed. REASON: 61");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->TextAt(20, 20, 32), "     The Colours were NOT Saved!");
}

TEST_F(FileDialogTest, SaveToANameThatIsAFolderFails) {
  MakeFolder("CONF0007.COL");
  EXPECT_EQ(RunToEnd(key::F10 + "7" + key::Enter + "Y"), 1);
  EXPECT_FALSE(EverShown(" Done! "));
  // The text stops before the reason number, so the test does not depend on which error the system
  // gives for a folder.
  EXPECT_TRUE(EverShown("ERROR: Saving (CONF0007.COL) Failed. REASON: "));
  EXPECT_FALSE(Exists("CONF0007.$$$"));
  struct stat st;
  // The failed save must also leave the folder itself in place, not a file under its name.
  ASSERT_EQ(::stat(Host("CONF0007.COL").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(FileDialogTest, SavedSchemeComesBackAfterAResetAndALoad) {
  // Every element its own pair: foreground = element number (BOXTOP 1 ...
  // TOTALS 11) by F2, background = element number mod 8 by F4; FILES is
  // black on black. Both switches on.
  std::string keys;
  for (int element = 0; element < kColourElementCount; ++element) {
    const int fg = element == kFiles ? 0 : element + 1;
    const int bg = element == kFiles ? 0 : (element + 1) % 8;
    // F2 steps the foreground up from 7 and wraps after 15, so the presses are counted modulo 16:
    // BOXTOP needs 10 to reach 1, FILES 9 to reach 0, TOTALS 4 to reach 11.
    const int ups = (fg - 7 + 16) % 16;
    for (int i = 0; i < ups; ++i) keys += key::F2;
    for (int i = 0; i < bg; ++i) keys += key::F4;
    keys += key::Tab;
  }
  keys += key::F7 + key::F8;
  RunKeys(keys + key::F10 + "12" + key::Enter);
  // This has to be a copy: State() refers into the current editor, which the next RunKeys
  // replaces.
  const EditorState saved = State();
  ASSERT_EQ(saved.elements[kTotals].foreground, 11);
  ASSERT_EQ(saved.elements[kTotals].background, 3);
  // BOXTOP is 1 on 1, hence @X11. The switches stand between the signature and the elements, CLEAR
  // before NOBOXCHAR.
  EXPECT_NE(Get("CONF0012.COL").find("\r\nKALVO13\r\nCLEAR \r\nNOBOXCHAR\r\nBOXTOP=@X11\r\n"),
            std::string::npos);
  EXPECT_NE(Get("CONF0012.COL").find("\r\nFILES=@X00\r\n"), std::string::npos);

  RunKeys(key::AltR + "Y" + key::F9 + "12" + key::Enter);
  for (int element = 0; element < kColourElementCount; ++element) {
    // FILES is the exception to the round trip: it is saved as @X00 but after the load it is white
    // on black, as the reset left it.
    const EditedElement expected =
        element == kFiles ? EditedElement{7, 0} : saved.elements[element];
    EXPECT_EQ(State().elements[element].foreground, expected.foreground) << element;
    EXPECT_EQ(State().elements[element].background, expected.background) << element;
  }
  EXPECT_TRUE(State().clear_screen);
  EXPECT_FALSE(State().box_chars);
  EXPECT_EQ(State().conference_text, "0012");
}

}  // namespace
}  // namespace kalvo
