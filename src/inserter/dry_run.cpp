// kvinclud --dry-run: each directory is read as the rewrite would read it,
// and what would change is told instead of done. Nothing is created,
// renamed or left locked, so the BBS may run while the sysop looks.
#include "common/dir_line_rules.h"
#include "inserter/inserter.h"

namespace kalvo {

void Inserter::Plan(PlannedChange what, std::string_view dos_path, std::string_view detail) {
  plan_->Add(what, files_.WithLinuxPath(dos_path), detail);
  if (platform_.report != nullptr) *platform_.report << plan_->lines().back() << std::endl;
}

void Inserter::PlanDirectory(const WorkItem& item) {
  // The exclusive lock of the real run's probe, taken and given back at
  // once: a BBS node that has the file open is met as the run would meet
  // it. A missing file is not created: the probe only says so.
  std::unique_ptr<DosFile> probe;
  if (Failed(files_.OpenToReplace(item.dir_path, &probe))) {
    ShowBypassed(item);
    return;
  }
  const bool missing = probe == nullptr;
  if (!missing && Failed(probe->Close())) {
    ShowBypassed(item);
    return;
  }
  std::string detail;
  if (!missing && !PlanRewrite(item, &detail)) {
    ShowBypassed(item);
    return;
  }
  // In the order the run makes them: a missing DIR file is created empty
  // before its backup is taken.
  if (missing) Plan(PlannedChange::kCreate, item.dir_path);
  const std::string backup = item.BackupName();
  Plan(files_.FileExists(backup) ? PlannedChange::kReplace : PlannedChange::kCreate, backup);
  if (missing) {
    ++created_;
  } else {
    Plan(PlannedChange::kRewrite, item.dir_path, detail);
    ++rewritten_;
  }
}

bool Inserter::PlanRewrite(const WorkItem& item, std::string* detail) {
  std::unique_ptr<DosFile> dir;
  if (Failed(files_.OpenRead(item.dir_path, &dir))) return false;
  const std::string filespec = item.FilespecLine();
  // The lines above the first file entry, which the filespec line takes
  // the place of: how many, and whether they are that line already or
  // hold an older one.
  int header_lines = 0;
  bool only_this_filespec = true;
  bool old_filespec = false;
  std::string_view piece;
  bool more = false;
  for (;;) {
    int error = dir->ReadLinePiece(&piece, &more);
    if (error == dos::kInputPastEnd) break;
    if (Failed(error)) return false;
    if (IsFileEntryLine(piece)) break;
    ++header_lines;
    if (more || piece != filespec) only_this_filespec = false;
    if (piece.starts_with('%')) old_filespec = true;
    while (more) {
      if (Failed(dir->ReadLinePiece(&piece, &more))) return false;
    }
  }
  // The rest is read as the copy would read it, so a read error is met
  // here too.
  for (;;) {
    int error = dir->ReadLinePiece(&piece, &more);
    if (error == dos::kInputPastEnd) break;
    if (Failed(error)) return false;
  }
  if (Failed(dir->Close())) return false;
  if (header_lines == 0) {
    *detail = "filespec line added";
  } else if (header_lines == 1 && only_this_filespec) {
    *detail = "filespec line already in place";
  } else if (header_lines == 1 && old_filespec) {
    *detail = "filespec line replaced";
  } else {
    *detail = std::to_string(header_lines) + (header_lines == 1 ? " line" : " lines") +
              " above the first file entry replaced by the filespec line";
  }
  return true;
}

}  // namespace kalvo
