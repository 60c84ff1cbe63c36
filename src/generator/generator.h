// kalvo30: one run builds the DIR menu and the DIR header files of one
// conference from its configuration file, and writes the configuration
// file back with fresh stamps and counts.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/colour_file.h"
#include "generator/directory_record.h"
#include "platform/platform.h"

namespace kalvo {

/// Runs the generator with the command tail (configuration file name and
/// options) and returns the exit status: 0 after a normal end, 1 after an
/// error end, 2 after the Esc (or Ctrl-C) shutdown.
int RunKalvo30(Platform& platform, const std::string& command_tail);

class Generator {
 public:
  explicit Generator(Platform& platform);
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
  /// What the error policy decided for a failed operation.
  enum class AfterError { kRetry, kGoOn };
  /// An output file with the first write error it met.
  struct OutFile {
    std::unique_ptr<DosFile> file;
    std::string name;
    int error = 0;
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
  void ReplaceConfigFile();
  [[noreturn]] void UserShutdown(int status);
  [[noreturn]] void FinishProgram(int status);
  void CloseAllFiles();

  // Configuration file.
  bool ConfigAtEnd();
  /// Reads the next line; false after a read error (already reported).
  bool ReadConfigLine(std::string* line);
  void ReadBoardName();
  void ReadMenuLine();
  void ProcessRecordLine();
  void PerformDirective(const std::string& line);
  /// Scans one directory and leaves the record as it is written back.
  void ProcessDirectoryRecord(DirectoryRecord& record);
  void WriteNewConfigLine(std::string_view line);
  void CopyRestOfConfig();

  // DIR file scan.
  std::string DirFileStamp(const std::string& path);
  void CountDirFile(double* files, double* bytes);
  /// Runs a failed DIR file read through the error policy, reading again
  /// while it asks for a retry. Returns 0 when a line was read,
  /// dos::kInputPastEnd at the end of the file, or the error after it was
  /// reported. `files` and `bytes` are the counts so far; when `undrawn`
  /// they are drawn before the message, so the message follows them on the
  /// directory's row as it would after counts drawn for every entry.
  int RetryDirRead(int error, std::string_view* line, double files, double bytes, bool undrawn);

  // Header and menu files.
  void WriteHeaderFile(const DirectoryRecord& record, std::string_view description, double files,
                       double bytes);
  void WriteMenuTop();
  void LoadMenuColours();
  void CopyIncludeFile(const std::string& path);
  void WriteTo(OutFile& out, std::string_view bytes);
  /// Closes (after a commit, for a file about to replace another); a
  /// failure ends up in `out.error`.
  void CloseOutFile(OutFile& out, bool commit = true);

  // Guarded file access.
  AfterError HandleFileError(int error);
  /// Runs `op` (which returns a DOS error) through the error policy until
  /// it succeeds or the policy lets the run go on; returns the last error.
  template <typename Op>
  int Guarded(Op&& op) {
    for (;;) {
      int error = op();
      if (error == 0) return 0;
      if (HandleFileError(error) == AfterError::kGoOn) return error;
    }
  }
  void ClearError() { error_flag_ = false; }
  void BackupDirFile(const DirectoryRecord& record);
  void DrainKeys();

  // Progress screen.
  void DrawProgressScreen();
  void ShowStatus(std::string_view text, int fg, int bg);
  /// A file error message on row 23; the list goes on below the title.
  void ShowRowError(std::string_view text);
  void ShowDirectoryRow(const DirectoryRecord& record);
  void ShowMissingRow();
  void ShowCounts(double files, double bytes);
  void EndDirectoryRow();

  Platform& p_;

  // Options.
  bool menu_only_ = false;
  bool backup_ = false;
  bool test_mode_ = false;
  bool force_ = false;

  std::string config_name_;
  std::string conference_;
  std::string colour_file_name_;
  std::string board_name_;
  std::string centred_name_;
  std::string menu_path_;
  std::string temp_menu_name_;
  std::string header_path_;

  // Error policy state.
  bool error_flag_ = false;
  int error_number_ = 0;
  int wait_counter_ = 60;
  /// An error message was shown: the run ends with status 1.
  bool error_shown_ = false;

  std::string status_text_;
  int headers_written_ = 0;
  double total_files_ = 0;
  double total_bytes_ = 0;
  double subtotal_files_ = 0;
  double subtotal_bytes_ = 0;
  std::string header_text_;
  ColourScheme scheme_;

  std::unique_ptr<DosFile> config_;
  OutFile new_config_;
  OutFile menu_;
  std::unique_ptr<DosFile> dir_file_;
  /// Reads the DIR file being scanned; kept for the whole run.
  std::string dir_file_name_;
  /// A line read from the configuration file that is not handled yet
  /// (copied unchanged to NEWCFG when the run ends early).
  std::string pending_line_;
  bool line_pending_ = false;
  int config_read_error_ = 0;
  bool ended_early_ = false;
  /// The list row of the directory being handled.
  int row_ = 8;
  std::string line_;
};

}  // namespace kalvo
