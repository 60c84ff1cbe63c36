// The commands that take the working area or end the run: reset (Alt-R),
// the list of colour files (Alt-L), the help pages (Alt-H) and the exit
// question (Esc).
#include <vector>

#include "coloredit/colour_editor.h"
#include "coloredit/help_pages.h"
#include "common/board_file_names.h"
#include "common/field_edit.h"
#include "common/text_helpers.h"

namespace kalvo {

namespace {

constexpr std::string_view kListPrompt = "                         Press any Key to Continue...";
/// Names shown on one page of the file list.
constexpr int kNamesPerPage = 19;

}  // namespace

void ColourEditor::ResetDialog() {
  FlushKeyboard(platform_);
  console_.PrintAt(20, 30, 31, 4, " Reset Screen (Y/N) ");
  const std::string answer = AnswerKey();
  Blank(20, 1, 78);
  if (answer != "Y") return;
  console_.SetColor(7, 0);
  console_.ClearWindow();
  state_.Reset();
  DrawPreview();
}

void ColourEditor::FileList() {
  console_.SetColor(7, 0);
  console_.ClearWindow();
  std::vector<DirEntry> found;
  // No colour file at all is an empty list.
  platform_.files.FindFiles(kColourFilePattern, &found);
  int on_page = 0;
  for (const DirEntry& entry : found) {
    console_.PrintLine(UpperAscii(entry.name));
    if (++on_page == kNamesPerPage) {
      console_.PrintLine(kListPrompt);
      WaitAnyKey();
      console_.ClearWindow();
      on_page = 0;
    }
  }
  FlushKeyboard(platform_);
  console_.PrintLine(kListPrompt);
  WaitAnyKey();
  console_.ClearWindow();
  DrawPreview();
}

void ColourEditor::Help() {
  FlushKeyboard(platform_);
  console_.SetColor(3, 0);
  console_.ClearWindow();
  for (int page = 1; page <= 3; ++page) {
    const std::vector<std::string_view>& lines = HelpPage(page);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      console_.PrintLine(HelpLine(page, static_cast<int>(i) + 1, lines[i]));
    }
    if (page == 3) {
      console_.SetColor(15, 0);
      for (std::string_view line : HelpNotice()) console_.PrintLine(HelpLine(page, 0, line));
      console_.Print(HelpThankYouLine());
    } else {
      // No line end: the prompt is the 21st row of the working area.
      console_.Print(page == 1 ? kHelpPrompt1 : kHelpPrompt2);
    }
    WaitAnyKey();
    console_.SetColor(3, 0);
    console_.ClearWindow();
  }
  console_.SetColor(7, 0);
  console_.ClearWindow();
  DrawPreview();
}

void ColourEditor::ExitDialog() {
  FlushKeyboard(platform_);
  for (;;) {
    console_.PrintAt(19, 24, 31, 1, " (EXIT) Are You Sure (Y/N) ");
    const std::string answer = AnswerKey();
    if (answer == "Y") EndOfRun();
    if (answer == "N") break;
    platform_.sound.Beep();
  }
  Blank(19, 2, 78);
}

}  // namespace kalvo
