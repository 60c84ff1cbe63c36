// The report of a kvconfig run nobody watched: its screen ends cleared or
// on a dialog, so standard output says what it wrote, in the shape of
// kvinclud's report (one line per item, then a summary line).
#include "autoconfig/run_record.h"

namespace kalvo {

void RunRecord::Add(FileOutcome outcome, std::string line) {
  conferences.push_back(std::move(line));
  switch (outcome) {
    case FileOutcome::kWritten:
      ++written;
      break;
    case FileOutcome::kKept:
      ++kept;
      break;
    case FileOutcome::kNotCreated:
      ++not_created;
      break;
  }
}

std::vector<std::string> ReportLines(const RunRecord& record) {
  std::vector<std::string> lines = record.conferences;
  // A run that stopped says why in the summary line.
  std::string batch_file = record.batch_file;
  if (batch_file.empty())
    batch_file = record.stopped.empty() ? "not written (the run ended before it)" : "not written";
  lines.push_back("HEADS.BAT: " + batch_file);
  std::string summary = "kvconfig: ";
  const int chosen = record.written + record.kept + record.not_created;
  if (chosen == 0) {
    summary += "no configuration file written";
  } else {
    summary += std::to_string(chosen) + (chosen == 1 ? " conference: " : " conferences: ") +
               std::to_string(record.written) + " written, " + std::to_string(record.kept) +
               " kept, " + std::to_string(record.not_created) + " not created";
  }
  summary +=
      record.batch_file.starts_with("written") ? "; HEADS.BAT written" : "; HEADS.BAT not written";
  if (!record.stopped.empty()) summary += "; stopped: " + record.stopped;
  lines.push_back(summary);
  return lines;
}

}  // namespace kalvo
