// kalvo30: one run builds the DIR menu and the DIR header files of one
// conference from its configuration file, and writes the configuration
// file back with fresh stamps and counts.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/directory_record.h"
#include "common/dry_run_report.h"
#include "generator/config_rewrite.h"
#include "generator/file_guard.h"
#include "generator/header_writer.h"
#include "generator/menu_writer.h"
#include "generator/progress_screen.h"
#include "generator/scan_ahead.h"
#include "platform/platform.h"

namespace kalvo {

/// Runs the generator with the command tail (configuration file name and
/// options) and returns the exit status: 0 after a normal end, 1 after an
/// error end, 2 after the Esc (or Ctrl-C) shutdown. With `scan_threads`
/// above 0 that many workers scan the DIR files ahead of the run (see
/// ScanAhead); 0 scans each on the run's own thread.
/// A `dry_run` reads what the run reads and changes nothing: it prints on
/// platform.report one line for each file the run would change and each
/// directory it would scan again, then a count line (DryRunReport), and
/// gives the exit status the run would give.
int RunKalvo30(Platform& platform, const std::string& command_tail, int scan_threads = 0,
               bool dry_run = false);

class Generator {
 public:
  explicit Generator(Platform& platform, int scan_threads = 0, bool dry_run = false);
  Generator(const Generator&) = delete;
  Generator& operator=(const Generator&) = delete;
  ~Generator();

  /// The whole run, from start-up to the finish; returns the exit status.
  int Run(const std::string& command_tail);

 private:
  /// Thrown by FinishProgram and caught by Run: every way out ends there.
  struct ProgramExit {
    int status;
  };

  // Run driver.
  void InstallTraps();
  void RemoveTraps();
  /// Switches the Esc and Ctrl-C traps off while the files are put in place.
  void EnableShutdownKeys(bool enabled);
  void StartUp();
  void ParseCommandLine(const std::string& command_tail);
  void RunGenerator();
  [[noreturn]] void ShowStartError(const std::string& text);
  [[noreturn]] void EndOfRun();
  /// The end of the run after a failure that stops it before the last
  /// record line: the rest of the configuration file is kept, the DIR menu
  /// is not replaced.
  [[noreturn]] void EndRunEarly();
  /// Commits the header files and backups the run put in place; returns
  /// the error the policy let go on.
  int SyncReplacedFiles();
  [[noreturn]] void UserShutdown(int status);
  [[noreturn]] void FinishProgram(int status);
  void CloseAllFiles();
  /// A dry run's lines for the configuration file and the menu, at the
  /// end of the run.
  void PlanReplacedFiles();
  /// A dry run that ended before the files are put in place (an error
  /// that stops the program, Esc): the work files the run leaves then.
  void PlanWorkFilesLeft();

  // Configuration file lines.
  void ReadBoardName();
  void ReadMenuLine();
  void ProcessRecordLine();
  void PerformDirective(const std::string& line);
  /// Scans one directory and leaves the record as it is written back.
  void ProcessDirectoryRecord(DirectoryRecord& record);
  /// Starts the workers of the scan ahead, when the run has any, for the
  /// records after the first `records_done`.
  void StartScanAhead(std::size_t records_done);
  /// After a DIR file was closed: a failure that the error flag still
  /// holds ends the run early.
  void CheckAfterDirFile();

  // DIR file scan.
  void BackupDirFile(const DirectoryRecord& record);
  std::string DirFileStamp(const std::string& path);
  void CountDirFile(double* files, double* bytes);
  /// Runs a failed DIR file read through the error policy, reading again
  /// while it asks for a retry. Returns 0 when a line was read,
  /// dos::kInputPastEnd at the end of the file, or the error after it was
  /// reported. `files` and `bytes` are the counts so far; when `undrawn`
  /// they are drawn before the message, so the message follows them on the
  /// directory's row as it would after counts drawn for every entry.
  int RetryDirRead(int error, std::string_view* line, double files, double bytes, bool undrawn);
  /// The scan's counts on the directory's row.
  void ShowCounts(double files, double bytes) { screen_.ShowCounts(files, bytes); }

  Platform& platform_;

  // Options.
  bool menu_only_ = false;
  bool backup_ = false;
  bool test_mode_ = false;
  bool force_ = false;
  const bool dry_run_;
  DryRunReport plan_{"kalvo30"};
  /// The dry run got to the end of the run, where the files are put in
  /// place.
  bool planned_end_ = false;
  /// Two runs in one folder would both write its NEWCFG: the second waits.
  std::unique_ptr<FolderLock> folder_lock_;

  std::string config_name_;
  /// The conference text as the progress screen shows it, and as the names
  /// of the header files and backups carry it (board_file_names.h).
  std::string conference_;
  std::string name_text_;
  std::string colour_file_name_;
  bool ended_early_ = false;

  // The parts of the run; the screen and the error policy are what the
  // others share. Built in this order: each takes parts declared above it.
  ProgressScreen screen_;
  FileGuard guard_;
  MenuWriter menu_;
  HeaderWriter headers_;
  ConfigRewrite config_;

  /// The DIR file being scanned.
  std::unique_ptr<DosFile> dir_file_;
  std::string dir_file_name_;

  const int scan_threads_;
  /// The threads that counts of large DIR files add, for the run and its
  /// workers together.
  PieceThreads piece_threads_{scan_threads_ > 1 ? scan_threads_ - 1 : 0};
  /// How a large DIR file is counted on several threads (none without
  /// scan threads).
  PiecePlan RunPiecePlan() {
    PiecePlan plan;
    if (scan_threads_ > 1) {
      plan.threads = &piece_threads_;
      plan.max_helpers = scan_threads_ - 1;
    }
    return plan;
  }
  std::unique_ptr<ScanAhead> scan_;
  /// The directory records met so far.
  std::size_t records_seen_ = 0;
  /// The record line being handled, its menu description and the line
  /// written back: kept from line to line, so that a record line, once
  /// the first ones have grown them, needs no allocation.
  DirectoryRecord record_;
  std::string menu_description_;
  std::string record_line_;
};

}  // namespace kalvo
