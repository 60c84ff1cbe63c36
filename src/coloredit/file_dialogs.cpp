// The load (F9) and save (F10) dialogs: a conference number in the prompt
// area, then the conference's colour file read into the editor or the
// editor's colours written to it.
#include <memory>

#include "coloredit/colour_editor.h"
#include "common/board_file_names.h"
#include "common/colour_file.h"
#include "common/field_edit.h"
#include "common/text_helpers.h"
#include "platform/keyboard/keys.h"

namespace kalvo {

namespace {

/// The conference number field of both dialogs, in 15 on 0.
std::string AskConference(Platform& platform) {
  // The cursor shows only while the field is open. The result is up to four digits, an empty
  // string or keys::kEsc, so a caller must sort out Esc before it passes the entry to ChooseFile.
  platform.console.SetColor(15, 0);
  platform.console.SetCursorVisible(true);
  std::string entry = FieldEdit(platform, 19, 60, "NUM", 4, FieldVariant::kColourEditor);
  platform.console.SetCursorVisible(false);
  return entry;
}

}  // namespace

// "9999" is compared as text first, or it would name a conference file. For the rest std::stoi
// drops leading zeros, so "0012" and "12" both give 12 and the same file; it would throw on text
// without a number.
void ColourEditor::ChooseFile(const std::string& entry) {
  if (entry == "9999") {
    state_.file_name = std::string(kDefaultColourFile);
    state_.conference_text = "Dflt";
    return;
  }
  // The field takes only digits, four at most.
  state_.conference_text = ConferenceText(entry.empty() ? 0 : std::stoi(entry));
  state_.file_name = ColourFileName(state_.conference_text);
}

void ColourEditor::LoadDialog() {
  FlushKeyboard(platform_);
  console_.PrintAt(19, 20, 11, 4, "LOAD COLOR FILE FOR CONFERENCE NUMBER ?");
  console_.PrintAt(20, 20, 15, 0, " 1 thru 998 (0=Main Board 9999=Default) ");
  const std::string entry = AskConference(platform_);
  if (entry == keys::kEsc) return BlankPrompts();
  if (entry.empty()) {
    // The trailing blanks carry this text to column 64, so it covers the old question and the
    // number field at column 60.
    console_.PrintAt(19, 20, 2, 0, "  Load MAIN BOARD (0) Colours (Y/N) ?        ");
    if (AnswerKey() != "Y") return BlankPrompts();
  }
  ChooseFile(entry);
  DrawStatusLine();
  int read_error = dos::kOk;
  if (LoadChosenFile(&read_error)) {
    DrawPreview();
    // A read that failed half-way took the lines read before it, as the
    // reader does; the sample shows them while the error is read.
    if (read_error != dos::kOk) {
      ShowFileError("Reading", "     Only Part of the File was Read!", read_error);
    }
  } else {
    // The colours are still the old ones, as nothing was read; only the names that ChooseFile set
    // are reset. The file name is blanked after the message, which prints it.
    state_.conference_text = "NONE";
    Blank(18, 1, 79);
    BlankPrompts();
    platform_.sound.Beep();
    console_.PrintAt(19, 20, 14, 1, "ERROR: File (" + state_.file_name + ") Does Not Exist...");
    console_.PrintAt(20, 20, 14, 0, "     Use Alt-L to List ColorFiles");
    state_.file_name = std::string(11, ' ');
    error_shown_ = true;
    ErrorPause();
  }
  BlankPrompts();
}

// When the file cannot be opened, neither the state nor *read_error is touched, so the caller sets
// it to dos::kOk beforehand. A read that stops half-way still returns true with its codes taken
// over: only *read_error tells of it.
bool ColourEditor::LoadChosenFile(int* read_error) {
  std::unique_ptr<DosFile> file;
  if (platform_.files.OpenRead(state_.file_name, &file) != dos::kOk) return false;
  *read_error = ReadColourFile(*file, &state_.codes);
  file->Close();
  state_.TakeLoadedCodes();
  return true;
}

// The loop comes round only when an empty entry is not confirmed with Y; the other paths break out
// to the blanking at the end. ChooseFile runs before the overwrite question, so the new names stay
// in the state after a No or a failed write.
void ColourEditor::SaveDialog() {
  for (;;) {
    FlushKeyboard(platform_);
    // 11 & 7 drops the high bit and leaves background 3.
    console_.PrintAt(20, 20, 4, 11 & 7, " 1 thru 9998 (0=Main Board 9999=Default) ");
    console_.PrintAt(19, 20, 11, 4, "SAVE COLOR FILE FOR CONFERENCE NUMBER ?");
    const std::string entry = AskConference(platform_);
    if (entry == keys::kEsc) break;
    if (entry.empty()) {
      console_.PrintAt(19, 20, 2, 0, "  Save Colours to MAIN BOARD (Y/N) ?        ");
      if (AnswerKey() != "Y") continue;  // asks for the number again
    }
    ChooseFile(entry);
    BlankPrompts();
    if (platform_.files.FileExists(state_.file_name)) {
      platform_.sound.Beep();
      console_.PrintAt(19, 20, 31, 4,
                       " " + state_.file_name + " Exists... OverWrite the File? (Y/N) ");
      const std::string answer = AnswerKey();
      Blank(19, 1, 78);
      if (answer != "Y") break;
    }
    console_.PrintAt(20, 20, 24, 0, "Saving " + state_.file_name + "  Please Wait...");
    const int error = SaveChosenFile();
    DrawStatusLine();
    FlushKeyboard(platform_);
    Blank(20, 20, 59);
    if (error != dos::kOk) {
      ShowFileError("Saving", "     The Colours were NOT Saved!", error);
      break;
    }
    console_.PrintAt(20, 38, 22, 1, " Done! ");
    platform_.sound.Tone(1100, 0.33);
    platform_.ReadingPause(1);
    break;
  }
  Blank(19, 2, 78);
  Blank(20, 2, 78);
}

int ColourEditor::SaveChosenFile() {
  return WriteColourFile(platform_.files, state_.file_name, state_.SchemeToSave(),
                         platform_.clock.Now());
}

// error_shown_ stays set, so one failure makes the exit status 1 even when a later save works.
void ColourEditor::ShowFileError(std::string_view action, std::string_view outcome, int error) {
  error_shown_ = true;
  platform_.files.ReportFailure(error);
  BlankPrompts();
  platform_.sound.Beep();
  console_.PrintAt(19, 20, 14, 1,
                   "ERROR: " + std::string(action) + " (" + state_.file_name +
                       ") Failed. REASON: " + std::to_string(error));
  console_.PrintAt(20, 20, 14, 0, outcome);
  ErrorPause();
}

void ColourEditor::ErrorPause() {
  FlushKeyboard(platform_);
  platform_.ReadingPause(3);
  FlushKeyboard(platform_);
  Blank(20, 1, 79);
  Blank(19, 1, 79);
}

}  // namespace kalvo
