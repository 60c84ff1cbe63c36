// One directory: its backup, the rewrite of its DIR file with the filespec
// line on top, and kvinclud's error display.
#include "common/dir_line_rules.h"
#include "common/field_edit.h"
#include "common/text_helpers.h"
#include "inserter/error_text.h"
#include "inserter/inserter.h"

namespace kalvo {

bool Inserter::Failed(int error) {
  if (error == dos::kOk) return false;
  ShowError(error);
  return true;
}

void Inserter::Pause(double seconds) {
  platform_.ReadingPause(seconds);
  // A key that ended the pause is discarded, so it does not cut every later
  // pause (and the error displays they hold up) short as well.
  FlushKeyboard(platform_);
}

void Inserter::ShowError(int error) {
  error_flag_ = true;
  error_shown_ = true;
  last_error_ = error;
  files_.ReportFailure(error);
  platform_.sound.Beep();
  console_.PrintAt(22, 25, 15, 4, "Error (" + ConsoleNumber(error) + ") On Above Directory File! ");
  console_.NewLine();
  console_.PrintAt(console_.row(), 30, 31, 0, ErrorText(error));
  console_.SetColor(7, 0);
  Pause(3);
}

void Inserter::ShowBypassed(const WorkItem& item) {
  held_dir_.reset();
  // Only while it is still empty: another program may have written to it
  // since.
  DirEntry entry;
  if (created_dir_file_ && files_.Stat(item.dir_path, &entry) == dos::kOk && entry.size == 0 &&
      (entry.attributes & attr::kDirectory) == 0)
    files_.Delete(item.dir_path);
  error_flag_ = false;
  ++bypassed_;
  ReportDirectory(item, "bypassed (error " + std::to_string(last_error_) + ")");
  console_.PrintAt(22, 15, 14, 0, "            The Above Directory was Bypassed...        ");
  Pause(3);
  console_.SetColor(9, 0);
}

void Inserter::InsertFilespec(const std::string& work_item_line) {
  error_flag_ = false;
  console_.SetColor(7, 0);
  console_.ClearWindow();
  const WorkItem item = WorkItem::Parse(work_item_line);
  console_.PrintAt(10, 10, 15, 3, "Conference Number");
  PrintIn(14, 0, " " + item.ConferenceText());
  console_.PrintAt(12, 10, 15, 3, "PCBoard Directory");
  PrintIn(12, 0, " " + item.Ordinal());
  PrintIn(3, 0, "  " + item.dir_path);
  console_.SetColor(7, 0);
  if (plan_ != nullptr) {
    PlanDirectory(item);
    return;
  }
  MakeDirBackup(item);
  if (error_flag_) {
    ShowBypassed(item);
    return;
  }
  RewriteDirFile(item);
}

void Inserter::MakeDirBackup(const WorkItem& item) {
  const std::string backup = item.BackupName();
  console_.PrintAt(14, 10, 15, 3, "Creating Backup File:");
  PrintIn(12, 0, "  " + backup);
  console_.SetColor(7, 0);
  // An exclusive lock, taken and given back without writing, tells whether
  // another program (a BBS node) has the DIR file open; a missing DIR file
  // is created empty on the way.
  created_dir_file_ = !files_.FileExists(item.dir_path);
  {
    std::unique_ptr<DosFile> probe;
    if (Failed(files_.OpenAppend(item.dir_path, &probe))) return;
    if (Failed(probe->Close())) return;
  }
  // From here until the new file takes its place, a shared lock keeps other
  // writers out, so nothing they add is lost.
  if (Failed(files_.OpenRead(item.dir_path, &held_dir_))) return;
  // A backup made earlier in this run holds what a rename since replaced:
  // that rename is on the disk before the backup goes.
  std::string backup_host;
  if (files_.ToHost(backup, &backup_host) == dos::kOk && backups_made_.count(backup_host) != 0)
    files_.SyncPendingFolders();
  backups_made_.insert(backup_host);
  // The backup is the DIR file itself under a second name where the file
  // system allows it, so no byte is copied, else a copy whose writing is
  // started here and waited for just before the new DIR file takes the old
  // one's place. It is made under a name of its own and takes the older
  // backup's place only when whole: a run that fails or is cut short here
  // keeps the previous backup, and the DIR file is bypassed.
  const std::string unfinished = item.BackupTemporaryName();
  if (Failed(files_.LinkOrCopy(item.dir_path, unfinished, &backup_linked_)) ||
      Failed(files_.Replace(unfinished, backup, true, LinkAtName::kReplaceLink))) {
    if (files_.FileExists(unfinished)) files_.Delete(unfinished);
  }
}

void Inserter::RewriteDirFile(const WorkItem& item) {
  console_.PrintAt(16, 10, 15, 0, "DIR FileSpec =");
  PrintIn(14, 0, item.FilespecLine());
  console_.NewLine();
  bool empty = false;
  bool written = false;
  try {
    written = WriteNewDirFile(item, &empty);
    // The folder is synced once for all its DIR files: nothing that
    // follows relies on this rename being on the disk before the next
    // delete or rename in the folder, or the end of the run.
    if (written) written = !Failed(files_.Replace(item.TemporaryName(), item.dir_path, true));
  } catch (...) {
    // Ctrl-C ends the run here: the DIR file is as it was, and the part of
    // its new contents written so far is not left lying about.
    held_dir_.reset();
    if (files_.FileExists(item.TemporaryName())) files_.Delete(item.TemporaryName());
    throw;
  }
  held_dir_.reset();
  if (!written) {
    if (files_.FileExists(item.TemporaryName())) files_.Delete(item.TemporaryName());
    ShowBypassed(item);
    return;
  }
  if (empty) {
    ++created_;
    ReportDirectory(item, "created");
    return;
  }
  ++rewritten_;
  ReportDirectory(item, "rewritten");
  console_.PrintAt(console_.row(), 37, 31, 0, " Done ! ");
  Pause(1);
}

bool Inserter::WriteNewDirFile(const WorkItem& item, bool* empty) {
  std::unique_ptr<DosFile> backup;
  std::unique_ptr<DosFile> out;
  if (Failed(files_.OpenRead(item.BackupName(), &backup))) return false;
  if (Failed(files_.OpenWrite(item.TemporaryName(), &out))) return false;
  *empty = backup->Size() == 0;
  if (*empty) {
    console_.Locate(console_.row(), 10);
    PrintIn(4, 0, "Dir File did not exist.  CREATED by Kalvo!");
    console_.NewLine();
    if (Failed(out->WriteLine(item.FilespecLine()))) return false;
  } else {
    console_.Locate(console_.row(), 10);
    PrintIn(2, 0, "Positioning Past Header Records....");
    console_.NewLine();
    std::string_view piece;
    bool more = false;
    int error = dos::kOk;
    bool found = SkipHeaderLines(*backup, &piece, &more, &error);
    if (error != dos::kOk) return false;
    if (Failed(out->WriteLine(item.FilespecLine()))) return false;
    if (found && !CopyLine(*backup, *out, piece, more)) return false;
    console_.Locate(console_.row(), 10);
    PrintIn(7, 0, "Writing New Directory...");
    if (Failed(backup->CopyLinesTo(*out))) return false;
  }
  // Before the new file takes the DIR file's place, so that a power cut at
  // any moment leaves the old DIR file, or the new one with the old
  // contents in the backup, these are on the disk:
  // - the new file's bytes, or the DIR file could come back empty or cut;
  // - the backup's name, or the DIR file could come back new with no
  //   backup of the old contents (or the previous run's backup);
  // - the backup's bytes: a link is the old file itself, whose bytes are
  //   on the disk as they were; a copy is synced.
  // One sync of the backup's folder covers its name (and the new file's,
  // which nothing relies on); it follows the new file's sync, so on a
  // journalling file system the two wait for one commit. The rename over
  // the DIR file needs no sync of its own: the next directory's folder
  // sync or the one at the end of the run takes it to the disk, and
  // nothing relies on it before then (a later backup of the same
  // directory first syncs it: see MakeDirBackup).
  if (!backup_linked_ &&
      (Failed(out->StartWriteback()) || Failed(files_.SyncFile(item.BackupName()))))
    return false;
  if (Failed(files_.CommitWithFolder(*out, item.BackupName()))) return false;
  if (Failed(out->Close())) return false;
  return !Failed(backup->Close());
}

bool Inserter::SkipHeaderLines(DosFile& backup, std::string_view* piece, bool* more, int* error) {
  for (;;) {
    *error = backup.ReadLinePiece(piece, more);
    if (*error == dos::kInputPastEnd) {
      *error = dos::kOk;
      return false;
    }
    if (Failed(*error)) return false;
    if (IsFileEntryLine(*piece)) return true;
    // The rest of a long header line goes with it.
    std::string_view rest;
    if (*more && Failed(*error = backup.ReadLineView(&rest))) return false;
  }
}

bool Inserter::CopyLine(DosFile& in, DosFile& out, std::string_view piece, bool more) {
  for (;;) {
    if (!more) return !Failed(out.WriteLine(piece));
    if (Failed(out.Write(piece))) return false;
    if (Failed(in.ReadLinePiece(&piece, &more))) return false;
  }
}

}  // namespace kalvo
