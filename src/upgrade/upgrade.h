// klvupd3: turns a board set up with version 2 of the suite into one for
// version 3 in four steps, each explained and asked for: the configuration
// files, the batch file that runs the generator, the header filespecs of
// the DIR files (by kvinclud) with the header file names, and the colour
// file names.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/dry_run_report.h"
#include "common/temporary_file.h"
#include "platform/platform.h"
#include "upgrade/version2_config.h"

namespace kalvo {

/// Runs klvupd3 from its title to its end; returns the exit status: 0 when
/// every step asked for completed, 1 when one failed or the run aborted.
/// With `plan`, a dry run: the same questions and reads, no file changed
/// (kvinclud is started with --dry-run), and each change the run would
/// make added to `plan` (and, when nobody watches, printed on the report
/// as it is found, with the count line at the end of a run that reached
/// it).
int RunKlvupd3(Platform& platform, DryRunReport* plan = nullptr);

class Upgrade {
 public:
  explicit Upgrade(Platform& platform, DryRunReport* plan = nullptr);
  Upgrade(const Upgrade&) = delete;
  Upgrade& operator=(const Upgrade&) = delete;

  /// The whole run; returns the exit status.
  int Run();

 private:
  /// Thrown by EndOfProgram and caught by Run.
  struct ProgramExit {};

  // The driver.
  void Start();
  /// The overview and its question; ends the program on N.
  void OverviewScreen();
  /// The explanation screen and question of `step`; true on Y.
  bool AskStep(int step);
  void ContinuePrompt();
  void Completed();
  [[noreturn]] void EndOfProgram();

  // Step 1.
  void FindV2ConfigFiles();
  void ConvertConfigFiles();
  [[noreturn]] void AbortScreen();
  /// Converts one file; its header path joins the list once it is
  /// converted. Returns a DOS error number.
  int ConvertConfigFile(const std::string& v2_name, const std::string& v3_name);
  /// Writes the version-3 text of `v2_name` to the work file `out`; the
  /// second line in `line2`.
  int WriteConvertedConfig(const std::string& v2_name, TemporaryFile& out, std::string* line2);

  // Step 2.
  void ConvertBatchFile();
  /// Converts the batch file, the text taking its place in one rename.
  int ReplaceBatchFile();
  /// Writes the converted text to a work file beside `folder` and puts it
  /// in the batch file's place.
  int ReplaceBatchFileFrom(const std::string& folder);
  /// Writes the converted text of the batch file to the work file `out`.
  int WriteConvertedBatch(TemporaryFile& out);
  /// A work file name beside `folder` that is not the batch file itself.
  std::string BatchWorkName(const std::string& folder);
  /// The line the operator types, echoed, ended by Enter.
  std::string ReadTypedLine(std::size_t max_length);

  // Steps 3 and 4.
  void RunInserter();
  void RenameHeaderFiles();
  void RenameColourFiles();

  // The dry run (dry_run.cpp).
  /// Reads `v2_name` as the conversion would and plans the new file and
  /// the old one's delete; a DOS error number.
  int PlanConfigConversion(const std::string& v2_name, const std::string& v3_name);
  /// Reads the batch file as the conversion would and plans its
  /// replacement; a DOS error number.
  int PlanBatchConversion();
  /// What a rename from `from` to `to` would meet, found without renaming:
  /// 58 when `to` exists; planned when it would go through.
  int PlanRename(const std::string& from, const std::string& to);
  /// Adds a change to the plan and prints it on the report.
  void Plan(PlannedChange what, std::string_view dos_path, std::string_view detail = {});

  /// The error handler: records a failed file operation (error flag and
  /// number) and tells whether it failed.
  bool Failed(int error);
  /// A step did not complete: the exit status becomes 1.
  /// Also explains the file error behind it, if any, on standard error at
  /// the end.
  void StepFailed() {
    step_failed_ = true;
    if (error_flag_) files_.ReportFailure(error_number_);
  }

  Platform& platform_;
  Console& console_;
  DosFiles& files_;
  /// Set for a dry run: where the changes go instead of the disk.
  DryRunReport* plan_;
  bool error_flag_ = false;
  int error_number_ = 0;
  bool step_failed_ = false;
  /// The version-2 configuration files found at the start, sorted.
  std::vector<std::string> v2_files_;
  /// Filled by step 1, read by step 3.
  HeaderPathList header_paths_;
  std::string batch_name_;
};

}  // namespace kalvo
