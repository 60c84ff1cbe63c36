// The four questions of kvconfig, and the review of all four before
// anything is written. At a terminal each is asked until it has a valid
// answer; piped answers stop the run at the first one refused.
#include "autoconfig/autoconfig.h"
#include "autoconfig/path_reason.h"
#include "common/conference_selection.h"
#include "common/field_edit.h"
#include "common/text_helpers.h"

namespace kalvo {

namespace {

// Taken when the CNAMES question is answered with Enter. The text of that question spells out the
// same path, so the two must change together.
constexpr std::string_view kDefaultCnames = "\\PCB\\MAIN\\CNAMES";

// "C:\HEADS" becomes "C:\HEADS\", a path that already ends in a backslash stays as it is, and an
// empty one becomes "\", the root.
std::string WithBackslash(std::string path) {
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

}  // namespace

// Leaves the loop only with a selection that is not empty. With piped input there is no second
// pass, since Refused then throws and does not come back.
void AutoConfig::AskConferences() {
  for (;;) {
    console_.PrintTexts({
        {13, 18, 14, 0, "      AUTOCONFIGURE WHICH CONFERENCE(S)      "},
        {14, 18, 14, 0, "      ---------------------------------      "},
        {17, 15, 15, 0, " Kalvo Automatically creates its own Config file(s)! "},
        {18, 15, 15, 0, " Enter the Number(s) of the Conference(s) you want to"},
        {19, 15, 15, 0, " Configure. Separate Conference Numbers with a COMMA."},
        {20, 15, 15, 2, "    To AutoConfigure ALL Conferences, Enter 9999.    "},
        {21, 15, 14, 3, " Dont Forget; MAIN BOARD is Conference ZERO! (0)     "},
    });
    console_.SetColor(15, 4);
    const std::string answer = FieldEdit(platform_, 11, 20, "NUM", 40);
    FlushKeyboard(platform_);
    // Empty, or nothing but commas: ask again.
    selection_ = SelectionFromAnswer(answer);
    if (!selection_.empty()) break;
    platform_.sound.Beep();
    Refused("Conferences to be Configured", answer,
            answer.empty() ? "no conference number was given" : "it holds no conference number");
  }
  console_.SetColor(7, 0);
  // Rows 10 to 23 take in the input field on row 11 and the help text down to row 21, so the next
  // question starts on an empty area.
  for (int row = 10; row <= 23; ++row) console_.ClearCells(row, 1, 79);
}

void AutoConfig::AskBbsName() {
  for (;;) {
    console_.PrintTexts({
        {13, 18, 14, 0, "              BBS NAME / TITLE               "},
        {14, 18, 14, 0, "              ----------------               "},
        {17, 18, 15, 0, " This is the Name which will be inserted into"},
        {18, 18, 15, 0, " Both your Dir-MENUS and Dir-LISTINGS. It may"},
        {19, 18, 15, 0, " include anything you wish;  but DO NOT place"},
        {20, 18, 15, 0, " any PCB @ variables here!  This Text will be"},
        {21, 18, 15, 0, " CENTERED by Kalvo automatically...          "},
    });
    console_.SetColor(15, 4);
    bbs_name_ = FieldEdit(platform_, 11, 1, "GEN", 77);
    FlushKeyboard(platform_);
    if (!bbs_name_.empty()) break;
    console_.PrintAt(6, 22, 31, 1, " ERROR-You MUST Provide a BBS NAME ! ");
    platform_.sound.Beep();
    // Called before the pause on purpose: with piped input Refused ends the run here, so nobody
    // waits for a message that no one reads. The two path questions keep the same order.
    Refused("BBS Name", bbs_name_, "a BBS name is required");
    Pause(2);
    console_.SetColor(7, 0);
    console_.ClearCells(6, 1, 70);
  }
  console_.SetColor(7, 0);
  // Needed because the CNAMES question prints nothing below row 19; the last lines of this text,
  // on rows 20 and 21, would stay on the screen under it.
  for (int row = 10; row <= 23; ++row) console_.ClearCells(row, 1, 80);
}

// Tests the answer by opening the file, and hands that same open file to `cnames_`. Run reads its
// records from there, so this question has to be answered before the loop over the conferences.
void AutoConfig::AskCnamesLocation() {
  for (;;) {
    console_.PrintTexts({
        {13, 18, 14, 0, "            NAME/LOCATION of CNAMES          "},
        {14, 18, 14, 0, "            -----------------------          "},
        {16, 18, 15, 0, " Enter FULL Path AND Filename to your CNAMES "},
        {17, 18, 15, 0, " file.         Example;   C:\\PCB\\MAIN\\CNAMES "},
        {18, 18, 15, 0, " We will NOT write to *any* PCBoard Files !! "},
        {19, 18, 10, 0, " Just Press ENTER if its \\PCB\\MAIN\\CNAMES    "},
    });
    console_.ClearCells(11, 1, 78);
    console_.SetColor(15, 4);
    const std::string answer = FieldEdit(platform_, 11, 25, "GEN", 30);
    FlushKeyboard(platform_);
    // The answer is kept apart from the path taken, because Refused reports both: what was typed,
    // and what Enter stood for.
    cnames_path_ = answer.empty() ? std::string(kDefaultCnames) : answer;
    // Shared and read-only: PCBoard may have the file open, and kvconfig
    // never writes to it.
    std::unique_ptr<DosFile> file;
    // The error number is kept for PathReason, which falls back on it when drive, folders and file
    // are all there but the file still does not open.
    const int error = files_.OpenRead(cnames_path_, &file);
    if (error == dos::kOk) {
      cnames_ = std::make_unique<CnamesFile>(std::move(file));
      return;
    }
    console_.SetColor(15, 1);
    platform_.sound.Beep();
    console_.PrintAt(6, 22, 15, 1, "** ERROR: FILE DOES NOT EXIST");
    console_.SetColor(15, 0);
    console_.Print(" " + cnames_path_);
    Refused("CNames NAME & LOCATION", answer,
            PathReason(files_, cnames_path_, PathWanted::kFile, error), cnames_path_);
    Pause(3);
    console_.SetColor(7, 0);
    console_.ClearCells(6, 1, 79);
  }
}

// Accepts only a folder that exists; a missing one is refused, not created. The text overprints
// the CNAMES question on the same rows, which is why nothing is cleared in between.
void AutoConfig::AskHeaderPath() {
  // Read once before the loop, so the folder shown on row 20 is the very one that Enter accepts on
  // each pass.
  const std::string current = files_.CurrentDirectory();
  for (;;) {
    console_.PrintTexts({
        {13, 18, 14, 0, "              DIR HEADER PATH                "},
        {14, 18, 14, 0, "              ---------------                "},
        {16, 18, 15, 0, " This is the \\PATH where Kalvo will store the"},
        {17, 18, 15, 0, " Directory HEADERS. This is the DOS SubDirec-"},
        {18, 18, 15, 0, " tory where  ALL  Dir Headers will be written"},
        {19, 18, 15, 0, " to. The SubDirectory MUST ALREADY EXIST!    "},
    });
    console_.PrintAt(20, 18, 15, 0, " Press Enter to accept: " + current);
    console_.SetColor(15, 4);
    FlushKeyboard(platform_);
    const std::string answer = FieldEdit(platform_, 11, 25, "GEN", 30);
    FlushKeyboard(platform_);
    // The path is stored with its closing backslash whether it was typed or taken from the current
    // folder. PathReason ignores that backslash when it looks for the part that is wrong.
    header_path_ = WithBackslash(answer.empty() ? current : answer);
    if (files_.DirectoryExists(header_path_)) return;
    platform_.sound.Beep();
    console_.Locate(21, 30);
    console_.SetCursorVisible(false);
    console_.PrintAt(21, 30, 15, 4, "ERROR! PATH DOES NOT EXIST!");
    Refused("Dir HEADER PATH", answer, PathReason(files_, header_path_, PathWanted::kFolder),
            header_path_);
    // Waits for a key instead of a fixed time. Piped input does not get this far, because Refused
    // has already ended the run.
    platform_.keyboard.WaitKey();
    console_.SetColor(7, 0);
    console_.ClearCells(21, 1, 78);
    // The next field is typed with the cursor in sight again.
    console_.SetCursorVisible(true);
  }
}

// Returns true to go ahead and false when the review is declined. It only shows the four answers
// held in the members and cannot change them; to correct one, the user answers N and starts the
// program again.
bool AutoConfig::Review() {
  console_.SetColor(7, 0);
  console_.ClearWindow();
  DrawTitleBox();
  console_.PrintTexts({
      {5, 10, 7, 0, " Before Proceeding, take a moment to review what your "},
      {6, 10, 7, 0, " about to ask me to do .... If you made a mistake, or "},
      {7, 10, 7, 0, " want to change something, even Abort; *This* is your "},
      {8, 10, 7, 0, " oppertunity!                                         "},
  });
  // The value is printed from where the cursor stands after the label, so labels of different
  // lengths need no columns of their own.
  auto show = [&](int row, std::string_view label, const std::string& value) {
    console_.PrintAt(row, 11, 14, 3, label);
    console_.SetColor(15, 0);
    console_.Print(" " + value);
  };
  // The explanation is added only when the selection is exactly 9999; one such as "12,40" is shown
  // as it is held.
  show(11, "Conferences to be Configured:",
       selection_ == "9999" ? selection_ + " (ALL Conferences with Directories)" : selection_);
  show(13, "BBS Name:", bbs_name_);
  show(15, "CNames NAME & LOCATION:", cnames_path_);
  show(17, "Dir HEADER PATH:", header_path_);
  for (;;) {
    console_.PrintAt(21, 10, 14, 4, "Proceed with Above Information (Y/N) ? ");
    FlushKeyboard(platform_);
    // Upper-cased first, so "yes" and "Y" count alike.
    const std::string answer = UpperAscii(FieldEdit(platform_, 21, 49, "GEN", 3));
    FlushKeyboard(platform_);
    // The letter may stand anywhere in the answer, and Y is looked for first: "no" gives false,
    // but an answer with both letters, such as "NY", gives true. One with neither is refused and
    // asked again.
    if (answer.find('Y') != std::string::npos) return true;
    if (answer.find('N') != std::string::npos) return false;
    platform_.sound.Beep();
    Refused("Proceed with Above Information (Y/N)", answer, "it holds neither Y nor N");
  }
}

}  // namespace kalvo
