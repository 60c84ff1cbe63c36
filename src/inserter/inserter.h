// kvinclud: asks which conferences to work on, lists one work item per
// directory of their configuration files in KALVO.INC, and puts the
// filespec line of each directory's header file at the top of its DIR
// file, keeping the old contents in a backup beside it.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/dry_run_report.h"
#include "inserter/work_item.h"
#include "platform/platform.h"

namespace kalvo {

/// Runs kvinclud from its opening screen to the end of the run; returns
/// the exit status: 0 when every directory selected was done, 1 when one
/// was bypassed, an error was shown, or no directory was selected.
/// With `plan`, a dry run: the same questions and reads, no file changed,
/// and each change the run would make added to `plan` (and, when nobody
/// watches, printed on the report as it is found, with the count line at
/// the end of a run that reached it).
int RunKvinclud(Platform& platform, DryRunReport* plan = nullptr);

class Inserter {
 public:
  explicit Inserter(Platform& platform, DryRunReport* plan = nullptr);
  Inserter(const Inserter&) = delete;
  Inserter& operator=(const Inserter&) = delete;
  ~Inserter();

  /// The whole run; returns the exit status.
  int Run();

 private:
  /// Thrown by EndOfRun and caught by Run.
  struct ProgramExit {};

  // Driver and selection.
  void OpeningScreen();
  std::string SelectConferences();
  void CollectWorkItems(const std::string& selection);
  /// Appends the work items of one configuration file to the work list.
  void CollectFrom(const std::string& cfg_name);
  /// Collects from every configuration file that `selection` chooses.
  void CollectConfigFiles(const std::string& selection);
  void ProcessWorkItems();
  [[noreturn]] void EndOfRun();

  // One directory.
  void InsertFilespec(const std::string& work_item_line);
  void MakeDirBackup(const WorkItem& item);
  void RewriteDirFile(const WorkItem& item);
  /// Writes the new DIR file under its temporary name; false after a
  /// failure (already shown). `empty` tells whether the backup was empty.
  bool WriteNewDirFile(const WorkItem& item, bool* empty);
  /// Reads the backup until a file entry line (true: its first piece in
  /// `piece`, `more` when the line goes on) or its end (false). A read
  /// error is shown and ends the skipping.
  bool SkipHeaderLines(DosFile& backup, std::string_view* piece, bool* more, int* error);
  /// Writes `piece` and the rest of its line, which `in` gives in pieces
  /// while `more` (a line longer than a read hands over), then the line
  /// end; false after a failure (already shown).
  bool CopyLine(DosFile& in, DosFile& out, std::string_view piece, bool more);
  /// The bypass message, after the directory's files were put back as
  /// they were found.
  void ShowBypassed(const WorkItem& item);

  // The dry run (dry_run.cpp).
  /// What InsertFilespec would do to the directory, found by reading only.
  void PlanDirectory(const WorkItem& item);
  /// Reads the DIR file as the rewrite would (under a shared lock, given
  /// back at once) and says how its top would change; false after a
  /// failure (already shown).
  bool PlanRewrite(const WorkItem& item, std::string* detail);
  /// Adds a change to the plan and prints it on the report.
  void Plan(PlannedChange what, std::string_view dos_path, std::string_view detail = {});

  // The report of a run that nobody watches (run_report.cpp).
  /// One line: the directory and what became of it.
  void ReportDirectory(const WorkItem& item, std::string_view outcome);
  /// The summary line; returns the exit status.
  int ReportSummary();

  /// A pause to read a message, ended early by a key, which is then
  /// discarded.
  void Pause(double seconds);
  /// The one handler of every failed file operation: the error display.
  void ShowError(int error);
  /// Shows the error display for a non-zero error number; true if it did.
  bool Failed(int error);

  void PrintIn(int fg, int bg, std::string_view text);

  Platform& platform_;
  Console& console_;
  DosFiles& files_;
  /// Set for a dry run: where the changes go instead of the disk.
  DryRunReport* plan_;
  /// The work list of a dry run, which is not written.
  std::vector<std::string> planned_items_;
  /// The error flag: set by ShowError, tested after the backup step.
  bool error_flag_ = false;
  /// The number of the last error shown, and whether any was.
  int last_error_ = 0;
  bool error_shown_ = false;
  /// What became of the directories, for the report and the exit status.
  int rewritten_ = 0;
  int created_ = 0;
  int bypassed_ = 0;
  /// Set when writing the work list failed; its items are then not trusted.
  bool work_list_failed_ = false;
  std::unique_ptr<DosFile> work_list_;
  /// A shared lock on the DIR file being rewritten, held from its backup
  /// until the new file has taken its place, so no other program writes to
  /// it in between.
  std::unique_ptr<DosFile> held_dir_;
  /// The DIR file was missing and the backup step created it empty; a
  /// bypass removes it again, so the directory is left as it was found.
  bool created_dir_file_ = false;
  /// The backup is a second name of the old DIR file (no copy to sync).
  bool backup_linked_ = false;
  /// The host paths of the backups made in this run.
  std::set<std::string> backups_made_;
};

}  // namespace kalvo
