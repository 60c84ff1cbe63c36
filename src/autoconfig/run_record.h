// What a run of kvconfig did, kept as it goes: what became of each chosen
// conference's configuration file and of HEADS.BAT, each answer the
// dialogs refused, and why the run ended early. A run nobody watches
// prints it on standard output after its final screen; the refusals go to
// standard error after the run, once the terminal is restored.
#pragma once

#include <string>
#include <vector>

namespace kalvo {

/// What became of one chosen conference's configuration file.
enum class FileOutcome { kWritten, kKept, kNotCreated };

struct RunRecord {
  /// Adds a conference line and counts it.
  void Add(FileOutcome outcome, std::string line);

  /// One line per chosen conference: its number, its configuration file
  /// and what became of it ("Conference 0012 CONF0012.CFG: written").
  std::vector<std::string> conferences;
  int written = 0;
  int kept = 0;
  int not_created = 0;
  /// What became of HEADS.BAT ("written (2 configuration files)"); empty
  /// while the run has not reached it.
  std::string batch_file;
  /// Each answer refused: the field, the answer and the reason.
  std::vector<std::string> refusals;
  /// Why the run ended before its end; empty after a whole run.
  std::string stopped;
};

/// The report of a run nobody watched: the conference lines, the line of
/// HEADS.BAT and a summary line.
std::vector<std::string> ReportLines(const RunRecord& record);

}  // namespace kalvo
