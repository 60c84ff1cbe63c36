// The order of kvconfig's run, and the small steps every part of it uses.
#include "autoconfig/autoconfig.h"
#include "common/field_edit.h"
#include "common/text_helpers.h"

namespace kalvo {

// A caller that wants no record may pass null. The spare record is declared before the tool so
// that it outlives it.
int RunKvconfig(Platform& platform, RunRecord* record) {
  RunRecord unused;
  AutoConfig tool(platform, record != nullptr ? *record : unused);
  return tool.Run();
}

AutoConfig::AutoConfig(Platform& platform, RunRecord& record)
    : platform_(platform), console_(platform.console), files_(platform.files), record_(record) {}

AutoConfig::~AutoConfig() = default;

// The questions come first because the loop needs the CNAMES file they open. Every normal ending
// passes through EndOfRun, whose ProgramExit is caught here; other exceptions go on to the caller.
int AutoConfig::Run() {
  try {
    console_.ResetTextWindow();
    console_.SetColor(7, 0);
    console_.ClearWindow();
    DrawTitleBox();
    AskConferences();
    AskBbsName();
    AskCnamesLocation();
    AskHeaderPath();
    if (!Review()) {
      // Set before EndOfRun, which throws, so nothing below runs. The exit status is left as it
      // was.
      record_.stopped = "the review was answered N";
      EndOfRun();
    }
    DrawProgressTable();
    while (!cnames_->AtEnd()) {
      ConferenceRecord record;
      if (int error = cnames_->ReadConferenceRecord(&record)) {
        // A block that cannot be read is not handed on half read.
        ShowRowError("** ERR: FILE (" + cnames_path_ + ") ON READ:" + ConsoleNumber(error));
        record_.stopped = "error " + std::to_string(error) + " reading " + cnames_path_;
        break;
      }
      // A false result ends the loop before this conference is counted. Like a read error, it
      // still leads to the totals.
      if (!ConfigureConference(record)) break;
      ++conferences_read_;
    }
    ShowTotals();
    EndOfRun();
  } catch (const ProgramExit&) {
  }
  return exit_status_;
}

// Never returns: it closes both files and throws, so it must be called from inside the try block
// of Run, and whatever the caller wants recorded has to be set before.
void AutoConfig::EndOfRun() {
  cnames_.reset();
  dir_list_.CloseDirList();
  console_.SetColor(7, 0);
  console_.ResetTextWindow();
  console_.Locate(24, 79);
  throw ProgramExit{};
}

void AutoConfig::DrawTitleBox() {
  const std::string line(30, '\xC4');
  console_.PrintTexts({
      {1, 24, 4, 0, "\xDA" + line + "\xBF"},
      {2, 24, 4, 0, "\xB3" + std::string(30, ' ') + "\xB3"},
      {3, 24, 4, 0, "\xC0" + line + "\xD9"},
      {2, 25, 1, 3, " Kalvo AutoConfiguration Tool "},
  });
}

// Returns true on an error and keeps its number until ClearError. A later success does not reset
// it, and a caller that still needs the number must copy it before clearing, as ShowTotals does.
bool AutoConfig::Failed(int error) {
  if (error == dos::kOk) return false;
  error_flag_ = true;
  error_number_ = error;
  files_.ReportFailure(error);
  return true;
}

// Returns only when the answers are typed; otherwise it ends the run by throwing.
void AutoConfig::Refused(std::string_view field, std::string_view answer, const std::string& reason,
                         std::string_view taken) {
  std::string text = std::string(field) + ": the answer \"" + std::string(answer) + "\"";
  // Enter at the CNAMES question gives: the answer "" (Enter, for \PCB\MAIN\CNAMES) was refused.
  if (answer.empty() && !taken.empty()) text += " (Enter, for " + std::string(taken) + ")";
  text += " was refused: " + reason;
  if (platform_.keyboard.typed()) {
    // A person sees the dialog ask again.
    record_.refusals.push_back(std::move(text));
    return;
  }
  record_.refusals.push_back(text + "; the run stopped there");
  record_.stopped = "the answer to " + std::string(field) + " was refused";
  exit_status_ = 1;
  EndOfRun();
}

void AutoConfig::Note(const ConferenceRecord& record, const std::string& config_name,
                      FileOutcome outcome, std::string_view what) {
  record_.Add(outcome, "Conference " + record.text + " " + config_name + ": " + std::string(what));
}

void AutoConfig::ClearError() {
  error_flag_ = false;
  error_number_ = 0;
}

void AutoConfig::Pause(double seconds) {
  platform_.ReadingPause(seconds);
  FlushKeyboard(platform_);
}

// With the cursor at column 10 and `col` 42 it prints 32 blanks first. At or past `col` the text
// follows at once; without the test the difference could be negative and turn into a huge length.
void AutoConfig::PrintFrom(int col, std::string_view text) {
  if (console_.col() < col) console_.Print(std::string(col - console_.col(), ' '));
  console_.Print(text);
}

}  // namespace kalvo
