// Taking a DIR file's stamp and counting its file entries.
#include "common/text_helpers.h"
#include "generator/dir_entry.h"
#include "generator/generator.h"
#include "platform/dos/buffered_lines.h"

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
  if (p_.files.Stat(path, &entry) != 0) return std::string(kUnreadableStamp);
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
      p_.console.PrintLine("** ERR: FILE " + dir_file_name_ + " ON READ" + std::to_string(error));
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
  double shown_at = p_.clock.Seconds();
  unsigned entries = 0;
  bool undrawn = false;  // entries counted since the counts were last drawn
  DosFile& dir = *dir_file_;
  // Counts file entries, from their first 21 characters. The counts are
  // worked on in locals, which the compiler keeps in registers, and
  // stored back once.
  auto count_entries = [&](const char* const* entry, std::size_t count) {
    EntryTotals counted = totals;
    unsigned counted_entries = entries;
    for (std::size_t i = 0; i < count; ++i) {
      counted.Add(std::string_view(entry[i], 21));
      undrawn = true;
      // The counts are drawn at most 50 times a second: a display shows
      // no more, and formatting them for every entry would cost more than
      // the scan itself.
      if ((++counted_entries & 63) != 0) continue;
      double now = p_.clock.Seconds();
      if (now - shown_at < 0.02) continue;
      shown_at = now;
      ShowCounts(counted.files(), counted.bytes());
      undrawn = false;
    }
    totals = counted;
    entries = counted_entries;
  };
  // The file entries among a buffer's lines are picked out first, with no
  // branch on whether a line is one (entry and description lines follow
  // no pattern a processor could foresee), and counted after, in order.
  constexpr std::size_t kBatch = 1024;
  const char* batch[kBatch];
  std::size_t batched = 0;
  for (;;) {
    // The lines already in the buffer in one loop, then one line read on
    // its own: a block read from the disk, an error, or the end.
    auto visit = [&](std::string_view line) __attribute__((always_inline)) {
      read_since_error = true;
      batch[batched] = line.data();
      batched += IsFileEntry(line);
      if (batched == kBatch) {
        count_entries(batch, batched);
        batched = 0;
      }
    };
    dir.ReadBufferedLines(visit);
    count_entries(batch, batched);  // before the buffer moves on
    batched = 0;
    std::string_view line;
    int error = dir.ReadLineView(&line);
    if (error != 0) {
      error = RetryDirRead(error, &line, totals.files(), totals.bytes(), undrawn);
    }
    if (error == dos::kInputPastEnd) break;
    if (error == 0) {
      read_since_error = true;
      const char* entry = line.data();
      if (IsFileEntry(line)) count_entries(&entry, 1);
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
