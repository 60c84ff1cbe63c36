// The copy of a DIR file that the /B option keeps before the file is
// scanned.
#include "common/board_file_names.h"
#include "generator/generator.h"

namespace kalvo {

void Generator::BackupDirFile(const DirectoryRecord& record) {
  screen_.ShowStatus("                         Backing Up: " + dir_file_name_, 4, 7);
  std::string backup_name = BackupFileName(conference_, record.number);
  std::unique_ptr<DosFile> backup;
  // Failures here stay in the error flag: the close of the DIR file that
  // follows reports them and ends the run.
  if (guard_.Guarded([&] { return p_.files.OpenWrite(backup_name, &backup); }) == 0) {
    // Line by line; a line longer than a read hands over comes in pieces,
    // the last one with the line end.
    while (!dir_file_->AtEnd()) {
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
      if (at_end || error != 0) break;
      if (guard_.Guarded([&] { return more ? backup->Write(piece) : backup->WriteLine(piece); }) !=
          0)
        break;
    }
    int error = backup->Close();
    if (error != 0) guard_.HandleFileError(error);
  }
  dir_file_.reset();
  guard_.Guarded([&] { return p_.files.OpenRead(dir_file_name_, &dir_file_); });
}

}  // namespace kalvo
