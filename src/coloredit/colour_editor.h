// kvcolors: the sysop chooses the eleven colours and two switches of a DIR
// menu on a live sample menu and saves them as a conference colour file.
#pragma once

#include <string>
#include <string_view>

#include "coloredit/editor_state.h"
#include "platform/platform.h"

namespace kalvo {

/// Runs kvcolors from its start-up screen to "GoodBye"; returns the exit
/// status: 0, or 1 when the run showed an error message.
int RunKvcolors(Platform& platform);

class ColourEditor {
 public:
  explicit ColourEditor(Platform& platform);

  /// The whole run; returns the exit status.
  int Run();

  const EditorState& state() const { return state_; }

 private:
  /// Thrown by EndOfRun and caught by Run.
  struct ProgramExit {};

  // The screen (editor_screen.cpp).
  /// Draws one element's part of the sample menu in its colours.
  void DrawElement(int element);
  /// Draws every element, then makes element 1 current.
  void DrawPreview();
  void DrawStatusLine();
  void DrawCommandLines();

  // The idle loop and the keys (run_editor.cpp).
  void StartUp();
  /// Runs the command of one key; other keys do nothing.
  void HandleKey(const std::string& key);
  [[noreturn]] void EndOfRun();

  // The dialogs (file_dialogs.cpp, screen_commands.cpp).
  void LoadDialog();
  void SaveDialog();
  void ResetDialog();
  void FileList();
  void Help();
  void ExitDialog();

  /// Sets the file name and the conference text for a typed conference
  /// number: "9999" is the default file, anything else (an empty entry
  /// counts as 0) a conference file.
  void ChooseFile(const std::string& entry);
  /// Reads the chosen file into the state; false when it cannot be
  /// opened. `read_error`: the DOS error of a read that failed half-way.
  bool LoadChosenFile(int* read_error);
  /// Writes the state as the chosen file under a temporary name and puts
  /// it in place of an older one. Returns a DOS error.
  int SaveChosenFile();
  /// The error display of a file that could not be saved or read whole:
  /// the action ("Saving"), the file, its error number, and what it means
  /// for the sysop, in the prompt area.
  void ShowFileError(std::string_view action, std::string_view outcome, int error);
  /// The end of an error display: time to read it, then the keys typed
  /// meanwhile are dropped.
  void ErrorPause();

  /// One keystroke, upper-cased: a Y/N answer of a dialog.
  std::string AnswerKey();
  /// A page of the help or the file list waits for any key.
  void WaitAnyKey();

  /// `count` blanks in 7 on 0 from (row, col).
  void Blank(int row, int col, int count);
  /// Blanks rows 19 and 20 of the prompt area (79 from column 1).
  void BlankPrompts();

  Platform& platform_;
  Console& console_;
  EditorState state_;
  /// Set when the run showed an error message: the exit status is then 1.
  bool error_shown_ = false;
};

}  // namespace kalvo
