// The copy of a DIR file that the /B option keeps before the file is
// scanned.
#include "common/board_file_names.h"
#include "generator/generator.h"
#include "generator/replacing_file.h"

namespace kalvo {

void Generator::BackupDirFile(const DirectoryRecord& record) {
  screen_.ShowStatus("                         Backing Up: " + dir_file_name_, 4, 7);
  if (dry_run_) {
    const std::string name = BackupFileName(name_text_, record.number);
    plan_.Add(platform_.files.FileExists(name) ? PlannedChange::kReplace : PlannedChange::kCreate,
              platform_.files.WithLinuxPath(name));
    return;
  }
  ReplacingFile backup(platform_.files, guard_, BackupFileName(name_text_, record.number),
                       BackupTemporaryName(name_text_, record.number), LinkAtName::kReplaceLink);
  // Failures here stay in the error flag: the close of the DIR file that
  // follows reports them and ends the run. A copy that misses a line does
  // not take the older backup's place.
  if (backup.Open() == 0) {
    DosFile& copy = *backup.out().file;
    bool complete = true;
    // Line by line; a line longer than a read hands over comes in pieces,
    // the last one with the line end.
    while (complete && !dir_file_->AtEnd()) {
      std::string_view piece;
      bool more = false;
      bool at_end = false;
      int error = guard_.Guarded([&] {
        int result = dir_file_->ReadLinePiece(&piece, &more);
        if (result == dos::kInputPastEnd) {
          at_end = true;
          return 0;
        }
        return result;
      });
      if (at_end) break;
      complete = error == 0 && guard_.Guarded([&] {
        return more ? copy.Write(piece) : copy.WriteLine(piece);
      }) == 0;
    }
    backup.Finish(complete);
  }
  dir_file_.reset();
  guard_.Guarded([&] { return platform_.files.OpenRead(dir_file_name_, &dir_file_); });
}

}  // namespace kalvo
