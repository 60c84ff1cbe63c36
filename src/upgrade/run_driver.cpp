// The run of klvupd3: title, overview, the four steps in their order, the
// continue prompt and the end.
#include "common/field_edit.h"
#include "upgrade/explanations.h"
#include "upgrade/upgrade.h"

namespace kalvo {

int RunKlvupd3(Platform& platform, DryRunReport* plan) {
  Upgrade upgrade(platform, plan);
  return upgrade.Run();
}

Upgrade::Upgrade(Platform& platform, DryRunReport* plan)
    : platform_(platform), console_(platform.console), files_(platform.files), plan_(plan) {}

// Step 1 comes before step 3 because it collects the header paths that RenameHeaderFiles walks;
// with step 1 declined, none are added. A step that fails only sets step_failed_, and the later
// steps are still asked for, unless AbortScreen ends the run.
int Upgrade::Run() {
  // A dry run draws no screen for a reader who is not there: its lines are
  // the report, and the screen at the end is left blank.
  auto blank_unwatched_screen = [this] {
    if (plan_ == nullptr || platform_.watched) return;
    console_.ResetTextWindow();
    console_.SetColor(7, 0);
    console_.ClearWindow();
  };
  try {
    Start();
    OverviewScreen();
    if (AskStep(1)) ConvertConfigFiles();
    if (AskStep(2)) {
      // Set here because ConvertBatchFile may replace it with a name the operator types.
      batch_name_ = "HEADS.BAT";
      ConvertBatchFile();
      ContinuePrompt();
    }
    if (AskStep(3)) {
      RunInserter();
      RenameHeaderFiles();
      ContinuePrompt();
    }
    if (AskStep(4)) {
      RenameColourFiles();
      ContinuePrompt();
    }
    // Completed also leaves by throwing ProgramExit, so a finished run and an early end meet in
    // the same handler.
    Completed();
  } catch (const ProgramExit&) {
  } catch (...) {
    // Interrupted from RunInserter comes this way: the exception goes on to the caller, and
    // neither the count line nor an exit status is produced here.
    blank_unwatched_screen();
    throw;
  }
  blank_unwatched_screen();
  if (plan_ != nullptr && platform_.report != nullptr)
    *platform_.report << plan_->CountLine() << std::flush;
  // Answering N at the overview gives 0, since no step failed; AbortScreen calls StepFailed first
  // and gives 1.
  return step_failed_ ? 1 : 0;
}

// Call this before StepFailed, which reports the number kept here. Success does not clear the
// flag, so ConvertBatchFile resets it before each probe.
bool Upgrade::Failed(int error) {
  if (error == dos::kOk) return false;
  error_flag_ = true;
  error_number_ = error;
  return true;
}

void Upgrade::Start() {
  console_.ResetTextWindow();
  console_.SetColor(7, 0);
  console_.ClearWindow();
  console_.PrintTexts({
      {1, 20, 2, 0, "Kalvo Ver 2 -> Ver 3 Upgrade Utility"},
      {2, 20, 4, 0, std::string(36, '=')},
  });
  console_.SetColor(7, 0);
  // The title is printed before the window shrinks to rows 4 to 24, so clearing the window later
  // leaves rows 1 and 2 standing.
  console_.SetTextWindow(4, 24);
  FindV2ConfigFiles();
}

void Upgrade::OverviewScreen() {
  console_.ClearWindow();
  for (const TextBlock& block : OverviewText()) {
    console_.SetColor(block.fg, 0);
    for (std::string_view line : block.lines) console_.PrintLine(line);
  }
  FlushKeyboard(platform_);
  console_.SetColor(14, 0);
  console_.PrintLine(" Proceed (Y/N) ? ");
  console_.SetColor(7, 0);
  if (AskYesNoSilent(platform_) == "Y") return;
  console_.ClearWindow();
  console_.Locate(18, 1);
  console_.PrintLine("   GoodBye! ");
  console_.PrintLine(" ");
  platform_.sound.Beep();
  platform_.ReadingPause(1);
  EndOfProgram();
}

bool Upgrade::AskStep(int step) {
  const StepScreen& screen = StepExplanation(step);
  console_.ClearWindow();
  console_.Locate(5, 1);
  for (const TextBlock& block : screen.blocks) {
    console_.SetColor(block.fg, 0);
    for (std::string_view line : block.lines) console_.PrintLine(line);
  }
  console_.Locate(22, 5);
  console_.SetColor(14, 0);
  console_.PrintLine(screen.question);
  console_.SetColor(7, 0);
  // Any answer but "Y" skips the step without counting as a failure.
  return AskYesNoSilent(platform_) == "Y";
}

void Upgrade::ContinuePrompt() {
  FlushKeyboard(platform_);
  console_.Print("   Press Enter to Continue...");
  platform_.keyboard.WaitKey();
  console_.Locate(console_.row(), 1);
  // The 29 blanks cover the prompt exactly, its three leading spaces included.
  console_.PrintLine(std::string(29, ' '));
}

void Upgrade::Completed() {
  console_.PrintLine(" ");
  console_.SetColor(22, 0);
  console_.Locate(console_.row(), 25);
  console_.Print("Kalvo Version 3 Upgrade Completed ");
  EndOfProgram();
}

void Upgrade::EndOfProgram() {
  console_.SetColor(7, 0);
  // Unwinds to Run from any depth, so nothing after a call to this function is executed.
  throw ProgramExit{};
}

}  // namespace kalvo
