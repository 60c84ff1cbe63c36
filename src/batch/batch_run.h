// Runs the lines of a batch file: the suite's programs it calls, each from
// the batch file's folder with its command tail as written, and the few
// DOS commands such a file holds. Lines it cannot run are reported and
// skipped; the run goes on.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "batch/batch_file.h"
#include "batch/batch_folders.h"
#include "batch/batch_line.h"

namespace kalvo {

struct BatchOptions {
  /// Starts the programs that have a dry run with --dry-run before their
  /// command line, and lists the others instead of running them. CLS and
  /// PAUSE do nothing.
  bool dry_run = false;
  /// Holds each program's output and standard error while it runs, and
  /// shows them, with its status line, only when it failed or wrote to
  /// standard error. kvbatch's own lines on standard output (echo, ECHO,
  /// CD) are left out, its warnings kept, and the summary printed only
  /// when something was shown or the status is not 0. CLS and PAUSE do
  /// nothing.
  bool quiet = false;
  /// The programs' standard input is /dev/null instead of kvbatch's.
  bool programs_read_nothing = false;
  /// Standard output is a terminal: CLS clears it.
  bool terminal = false;
  /// Waits for a key at PAUSE; false when Ctrl-C (or a closed keyboard)
  /// ended the wait. Unset when nobody is at a terminal: PAUSE then does
  /// nothing, and piped input is left for the programs.
  std::function<bool()> wait_for_key;
};

/// Exit statuses besides the programs' own, as a shell gives them.
inline constexpr int kStatusNotInstalled = 127;
inline constexpr int kStatusCannotStart = 126;

class BatchRun {
 public:
  /// `program_dir`: the folder the suite's programs are installed in.
  /// `name`: the batch file as the messages call it.
  BatchRun(std::string program_dir, std::string name, std::ostream& out, std::ostream& err,
           BatchOptions options);

  /// Runs every line of `file`; returns the worst status: the highest exit
  /// status of the programs run, 127 for a program that is not installed,
  /// at least 1 when a line was skipped (or DRIVES.CFG is malformed: then
  /// nothing runs), 130 when the user stopped a program (see
  /// UserStopReason) or PAUSE, and 128 + the signal when a stop signal
  /// ended the run early. A stop runs no further line.
  int Run(const BatchFile& file);

 private:
  /// Runs one line; false when the batch must stop after it.
  bool RunLine(int number, const std::string& text);
  bool RunProgram(int number, const std::string& text, const BatchLine& line);
  /// A dry run's line for a program it does not start.
  void ListProgram(int number, const std::string& text, const BatchLine& line,
                   const std::string& path);
  /// PAUSE; false when the wait was stopped.
  bool Pause();
  /// A drive change or CD; a failure skips the line.
  void ChangeFolder(int number, const std::string& text, const BatchLine& line);
  /// Reports line `number` as not done, for `reason`.
  void Skip(int number, const std::string& text, const std::string& reason);
  /// "kvbatch: HEADS.BAT line 4: " + the line as UTF-8 + ": ", the line
  /// quoted when it ends in a colon ("'C:': "), so no colon is doubled.
  std::string Where(int number, const std::string& text) const;
  /// Writes a line to `out_` or `err_`, flushed, so standard output and
  /// error stay in order when they go to one file.
  void Say(std::ostream& stream, const std::string& line);
  /// Say on standard output, unless the run is quiet.
  void Tell(const std::string& line);
  /// Say on standard error: something the sysop must see.
  void Warn(const std::string& line);
  void Worst(int status);
  void Summary();

  const std::string program_dir_;
  const std::string name_;
  std::ostream& out_;
  std::ostream& err_;
  const BatchOptions options_;
  std::optional<BatchFolders> folders_;
  /// Why the batch stops, when a line stopped it.
  std::string stop_reason_;
  bool echo_ = true;
  /// Something was shown that the sysop must look at.
  bool attention_ = false;
  int worst_ = 0;
  int programs_ = 0;
  int failed_ = 0;
  /// Programs a dry run did not start.
  int not_run_ = 0;
  int skipped_ = 0;
};

}  // namespace kalvo
