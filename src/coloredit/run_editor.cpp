// The run of kvcolors: start-up, the idle loop that takes one key at a
// time and runs its command, and the end.
#include "coloredit/colour_editor.h"
#include "common/field_edit.h"
#include "common/text_helpers.h"
#include "platform/keyboard/keys.h"

namespace kalvo {

int RunKvcolors(Platform& platform) {
  ColourEditor editor(platform);
  return editor.Run();
}

namespace {

/// The lock keys work at any time, also inside a command, for as long as
/// the editor runs.
class LockKeyTraps {
 public:
  explicit LockKeyTraps(Platform& platform) : keyboard_(platform.keyboard) {
    auto handler = [&platform] { LockKeyTrap(platform); };
    keyboard_.SetTrap(keys::kCapsLock, handler);
    keyboard_.SetTrap(keys::kNumLock, handler);
  }
  ~LockKeyTraps() {
    keyboard_.SetTrap(keys::kCapsLock, {});
    keyboard_.SetTrap(keys::kNumLock, {});
  }
  LockKeyTraps(const LockKeyTraps&) = delete;
  LockKeyTraps& operator=(const LockKeyTraps&) = delete;

 private:
  Keyboard& keyboard_;
};

}  // namespace

ColourEditor::ColourEditor(Platform& platform) : platform_(platform), console_(platform.console) {}

int ColourEditor::Run() {
  LockKeyTraps lock_keys(platform_);
  try {
    StartUp();
    // The loop waits for a key without using the processor; the status
    // line is drawn again after every key, so it always shows the state
    // (a help page or the file list clears it with the working area).
    for (;;) {
      DrawStatusLine();
      console_.SetCursorVisible(false);
      HandleKey(platform_.keyboard.WaitKey());
    }
  } catch (const ProgramExit&) {
  } catch (...) {
    // Ended by Ctrl-C or by the end of piped input: the shell gets its
    // cursor back.
    console_.SetCursorVisible(true);
    throw;
  }
  return error_shown_ ? 1 : 0;
}

void ColourEditor::StartUp() {
  LockKeyTrap(platform_);
  state_ = EditorState{};
  console_.ResetTextWindow();
  console_.SetColor(7, 0);
  console_.ClearWindow();
  DrawPreview();
  DrawCommandLines();
  console_.SetTextWindow(1, 21);
}

void ColourEditor::HandleKey(const std::string& key) {
  // The colour and field keys change the state and redraw only the
  // element they changed; the commands own the keyboard while they run.
  if (key == keys::kF1 || key == keys::kF2 || key == keys::kF3 || key == keys::kF4) {
    if (key == keys::kF1) state_.ForegroundDown();
    if (key == keys::kF2) state_.ForegroundUp();
    if (key == keys::kF3) state_.BackgroundDown();
    if (key == keys::kF4) state_.BackgroundUp();
    DrawElement(state_.current);
    return;
  }
  if (key == keys::kTab) return state_.NextElement();
  if (key == keys::kShiftTab) return state_.PreviousElement();
  if (key == keys::kF7) {
    state_.box_chars = !state_.box_chars;
    DrawElement(kBoxTop);
    return;
  }
  if (key == keys::kF8) {
    state_.clear_screen = !state_.clear_screen;
    return;
  }

  using Command = void (ColourEditor::*)();
  Command command = nullptr;
  if (key == keys::kF9) command = &ColourEditor::LoadDialog;
  if (key == keys::kF10) command = &ColourEditor::SaveDialog;
  if (key == keys::kEsc) command = &ColourEditor::ExitDialog;
  if (key == keys::Alt('H')) command = &ColourEditor::Help;
  if (key == keys::Alt('L')) command = &ColourEditor::FileList;
  if (key == keys::Alt('R')) command = &ColourEditor::ResetDialog;
  if (command == nullptr) return;  // not a command key: it does nothing
  (this->*command)();
  // Command keys pressed while the command ran are lost, not run after it.
  FlushKeyboard(platform_);
}

std::string ColourEditor::AnswerKey() { return UpperAscii(platform_.keyboard.WaitKey()); }

void ColourEditor::WaitAnyKey() { platform_.keyboard.WaitKey(); }

void ColourEditor::EndOfRun() {
  console_.ResetTextWindow();
  console_.SetColor(7, 0);
  console_.ClearWindow();
  console_.PrintAt(12, 28, 14, 0, "GoodBye from KVColors!");
  console_.SetColor(7, 0);
  console_.Locate(24, 1);
  console_.SetCursorVisible(true);
  throw ProgramExit{};
}

}  // namespace kalvo
