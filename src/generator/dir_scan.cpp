// Taking a DIR file's stamp and counting its file entries.
#include "common/text_helpers.h"
#include "common/dir_entry.h"
#include "generator/entry_scan.h"
#include "generator/generator.h"
#include "generator/piece_scan.h"

namespace kalvo {

std::string Generator::DirFileStamp(const std::string& path) {
  // From the open DIR file when there is one: no path lookup, and the
  // stamp is that of the file that is scanned.
  DosStamp stamp;
  if (dir_file_) {
    if (dir_file_->Stamp(&stamp) != 0) return std::string(kUnreadableStamp);
    return StampText(stamp);
  }
  DirEntry entry;
  if (platform_.files.Stat(path, &entry) != 0) return std::string(kUnreadableStamp);
  return StampText(entry.stamp);
}

int Generator::RetryDirRead(int error, std::string_view* line, double files, double bytes,
                            bool undrawn) {
  while (error != dos::kInputPastEnd) {
    if (guard_.HandleFileError(error) == FileGuard::AfterError::kGoOn) {
      guard_.ClearError();
      screen_.NoteErrorShown();
      if (undrawn) ShowCounts(files, bytes);
      // Printed where the cursor stands, in the colour in force.
      platform_.console.PrintLine("** ERR: FILE " + dir_file_name_ + " ON READ" +
                                  std::to_string(error));
      return error;
    }
    error = dir_file_->ReadLineView(line);
    if (error == 0) return 0;
  }
  return error;
}

void Generator::CountDirFile(double* files_out, double* bytes_out) {
  *files_out = 0;
  *bytes_out = 0;
  if (!dir_file_) return;
  EntryTotals totals;
  bool read_since_error = true;
  double shown_at = platform_.clock.Seconds();
  bool undrawn = false;  // entries counted since the counts were last drawn
  DosFile& dir = *dir_file_;
  // A large file is counted in pieces on several threads first; where a
  // piece could not be read, the loop below goes on from it and meets
  // the error as a scan on one thread does.
  std::int64_t size = -1;
  bool whole = false;  // every line counted in pieces
  const PiecePlan plan = RunPiecePlan();
  const bool fresh = dir.WholeAhead(&size);
  if (fresh && WorthPieces(size, plan)) {
    double shown_files = 0;
    double shown_bytes = 0;
    std::int64_t counted = CountInPieces(dir, size, plan, totals, [&](const EntryTotals& so_far) {
      platform_.keyboard.ServiceNow();
      double now = platform_.clock.Seconds();
      if (now - shown_at >= 0.02) {
        shown_at = now;
        shown_files = so_far.files();
        shown_bytes = so_far.bytes();
        ShowCounts(shown_files, shown_bytes);
      }
      return true;
    });
    whole = counted == size;
    if (!whole && dir.ResumeAt(counted) != 0) totals = EntryTotals();  // read from the start
    undrawn = totals.files() != shown_files || totals.bytes() != shown_bytes;
  }
  if (fresh && !whole) ReadLargeDirFileInLargeBlocks(platform_.files, dir, size);
  while (!whole) {
    // The lines already in the buffer in one loop, then one line read on
    // its own: a block read from the disk, an error, or the end.
    double files_before = totals.files();
    double bytes_before = totals.bytes();
    if (CountBufferedEntries(dir, totals)) read_since_error = true;
    if (totals.files() != files_before || totals.bytes() != bytes_before) undrawn = true;
    // The counts are drawn at most 50 times a second: a display shows no
    // more, and formatting them for every entry would cost more than the
    // scan itself.
    double now = platform_.clock.Seconds();
    if (undrawn && now - shown_at >= 0.02) {
      shown_at = now;
      ShowCounts(totals.files(), totals.bytes());
      undrawn = false;
    }
    std::string_view line;
    int error = dir.ReadLineView(&line);
    if (error != 0) {
      error = RetryDirRead(error, &line, totals.files(), totals.bytes(), undrawn);
    }
    if (error == dos::kInputPastEnd) break;
    if (error == 0) {
      read_since_error = true;
      if (CountLine(line, totals)) undrawn = true;
      continue;
    }
    // The read error was reported.
    ShowCounts(totals.files(), totals.bytes());
    undrawn = false;
    // A read error that comes back without a line read in between would
    // never reach the end of the file: the scan of this file ends.
    if (!read_since_error) break;
    read_since_error = false;
  }
  ShowCounts(totals.files(), totals.bytes());
  *files_out = totals.files();
  *bytes_out = totals.bytes();
}

}  // namespace kalvo
