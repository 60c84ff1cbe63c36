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
  /// List what would run instead of running it.
  bool dry_run = false;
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
  void ListProgram(int number, const std::string& text, const BatchLine& line);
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
  int worst_ = 0;
  int programs_ = 0;
  int failed_ = 0;
  int skipped_ = 0;
};

}  // namespace kalvo
