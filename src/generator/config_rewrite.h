// The configuration file read line by line and written again as NEWCFG,
// which replaces it at the end of the run when it differs.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "generator/file_guard.h"
#include "generator/progress_screen.h"
#include "platform/dos/dos_files.h"

namespace kalvo {

class ConfigRewrite {
 public:
  ConfigRewrite(DosFiles& files, FileGuard& guard, ProgressScreen& screen)
      : files_(files), guard_(guard), screen_(screen) {}

  /// Opens the configuration file; returns the error the policy let go on.
  int OpenConfig(const std::string& config_name);
  /// Readies NEWCFG: it is made only once a line written differs from
  /// the configuration file (never in a `dry_run`), so a run that changes
  /// nothing makes no NEWCFG. Reads the configuration file whole for that.
  void OpenNewConfig(bool dry_run);

  bool ConfigAtEnd();
  /// Reads the next line into line(); false after a read error (already
  /// reported).
  bool ReadConfigLine();
  /// The line last read: all of it, or the first DosFiles::kMaxLineBytes
  /// of a longer one (the rest is still unread: CopyConfigLine copies it,
  /// WriteNewConfigLine passes over it).
  const std::string& line() const { return line_; }
  /// line() is not handled yet: if the run ends early it is copied to
  /// NEWCFG unchanged. The next CopyConfigLine or WriteNewConfigLine
  /// settles it.
  void HoldLine() { line_pending_ = true; }
  /// Writes the line last read to NEWCFG as it stands, every byte of a
  /// long one included.
  void CopyConfigLine();
  /// Writes `line` to NEWCFG in place of the line last read.
  void WriteNewConfigLine(std::string_view line);
  /// After an early end: the held line and the lines not read yet go to
  /// NEWCFG as they are.
  void CopyRestOfConfig();
  /// Closes NEWCFG and puts it in place of the configuration file, unless
  /// the whole file could not be read or `unsynced_error` says that files
  /// its stamps stand for are not on the disk; a failure is reported.
  void ReplaceConfigFile(int unsynced_error = 0);
  /// After ReplaceConfigFile in a dry run: the real run would replace the
  /// configuration file.
  bool would_replace() const { return would_replace_; }
  /// NEWCFG is made (in a dry run: would be) by now.
  bool work_file_made() const { return new_config_.file != nullptr || new_config_.differs; }
  const std::string& work_file_name() const { return new_config_.name; }
  /// Drops both files at the end of the program.
  void CloseFiles();

 private:
  DosFiles& files_;
  FileGuard& guard_;
  ProgressScreen& screen_;
  std::string config_name_;
  std::unique_ptr<DosFile> config_;
  OutFile new_config_;
  /// Reads the next piece of a long line (guarded); false after a read
  /// error (already reported).
  bool ReadRestPiece(std::string_view* piece);
  /// The configuration file could not be read: reported, and the file is
  /// to stay as it is.
  void ReadFailed(int error);

  std::string line_;
  /// line_ is the first part of a long line; the rest is still unread.
  bool line_goes_on_ = false;
  bool line_pending_ = false;
  int config_read_error_ = 0;
  bool would_replace_ = false;
};

}  // namespace kalvo
