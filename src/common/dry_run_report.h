// What a dry run prints: one plain line per change the real run would
// make, in the order the run meets them, then a count line. The form is
// fixed so that a script (or a sysop's diff of two nights) can read it:
//
//   kalvo30: would replace C:\PCB\GEN\DIR0012 (Linux path /srv/bbs/PCB/GEN/DIR0012)
//   kvinclud: would rewrite C:\PCB\MAIN\DIR1 (Linux path ...): filespec line added
//   kalvo30: would rescan directory 3, C:\PCB\MAIN\DIR3 (Linux path ...)
//   kalvo30: dry run: 2 files would change, 1 directory would be rescanned; nothing was written
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

enum class PlannedChange {
  kCreate,   // a file that does not exist yet
  kReplace,  // a file written anew as a whole
  kRewrite,  // a file rewritten in place of itself; the detail says how
  kRename,   // the detail names the new name
  kDelete,
  kRescan,  // not a file change: a directory the generator would read again
};

class DryRunReport {
 public:
  explicit DryRunReport(std::string_view program) : program_(program) {}

  /// `file` is the DOS path with its Linux path, as DosFiles::WithLinuxPath
  /// gives it. `detail`: "filespec line added" for kRewrite, the new name
  /// for kRename, "directory 3" for kRescan; empty otherwise.
  void Add(PlannedChange what, std::string_view file, std::string_view detail = {});

  /// The lines as they are added, each ending in '\n'.
  void Print(std::ostream& out) const;
  /// The count line, ending in '\n'.
  std::string CountLine() const;

  int file_changes() const { return file_changes_; }
  int rescans() const { return rescans_; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::string program_;
  std::vector<std::string> lines_;
  int file_changes_ = 0;
  int rescans_ = 0;
};

}  // namespace kalvo
