/*
 * Words each planned change as a finished line when Add is called, and tallies it either as a file
 * change or as a rescan. Print and CountLine only read that state, so the count covers what was
 * added before the call.
 */
#include "common/dry_run_report.h"

namespace kalvo {

namespace {

// Only 1 takes the singular, so 0 gives "0 files would change".
std::string Plural(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

void DryRunReport::Add(PlannedChange what, std::string_view file, std::string_view detail) {
  std::string line = program_ + ": would ";
  switch (what) {
    case PlannedChange::kCreate:
      line += "create ";
      break;
    case PlannedChange::kReplace:
      line += "replace ";
      break;
    case PlannedChange::kRewrite:
      line += "rewrite ";
      break;
    case PlannedChange::kRename:
      line += "rename ";
      break;
    case PlannedChange::kDelete:
      line += "delete ";
      break;
    case PlannedChange::kRescan:
      line += "rescan ";
      // A rescan's detail goes before the path, while those of a rename and a rewrite follow it; a
      // detail given with another kind is ignored.
      if (!detail.empty()) line += std::string(detail) + ", ";
      break;
  }
  line += file;
  if (what == PlannedChange::kRename && !detail.empty()) line += " to " + std::string(detail);
  if (what == PlannedChange::kRewrite && !detail.empty()) line += ": " + std::string(detail);
  lines_.push_back(std::move(line));
  if (what == PlannedChange::kRescan)
    ++rescans_;
  else
    ++file_changes_;
}

void DryRunReport::Print(std::ostream& out) const {
  for (const std::string& line : lines_) out << line << '\n';
}

std::string DryRunReport::CountLine() const {
  std::string line =
      program_ + ": dry run: " + Plural(file_changes_, "file would change", "files would change");
  // The rescan part is left out at zero; the file part stays even then.
  if (rescans_ > 0)
    line +=
        ", " + Plural(rescans_, "directory would be rescanned", "directories would be rescanned");
  return line + "; nothing was written\n";
}

}  // namespace kalvo
