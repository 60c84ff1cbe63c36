// Taking a DIR file's stamp and counting its file entries.
#include "common/text_helpers.h"
#include "generator/dir_entry.h"
#include "generator/generator.h"

namespace kalvo {

std::string Generator::DirFileStamp(const std::string& path) {
  DirEntry entry;
  if (p_.files.Stat(path, &entry) != 0) return std::string(kUnreadableStamp);
  return StampText(entry.stamp);
}

Generator::EntryResult Generator::NextFileEntry(std::string_view* entry, bool* line_read,
                                                double files, double bytes, bool undrawn) {
  for (;;) {
    bool at_end = false;
    int error = Guarded([&] {
      int result = dir_file_->ReadLineView(entry);
      if (result == dos::kInputPastEnd) {
        at_end = true;
        return 0;
      }
      return result;
    });
    if (at_end) return EntryResult::kEnd;
    if (error != 0) {
      ClearError();
      error_shown_ = true;
      if (undrawn) ShowCounts(files, bytes);
      // Printed where the cursor stands, in the colour in force.
      p_.console.PrintLine("** ERR: FILE " + dir_file_name_ + " ON READ" + std::to_string(error));
      return EntryResult::kNotFound;
    }
    *line_read = true;
    if (IsFileEntry(*entry)) return EntryResult::kFound;
  }
}

void Generator::CountDirFile(double* files_out, double* bytes_out) {
  *files_out = 0;
  *bytes_out = 0;
  if (!dir_file_) return;
  // Kept in locals, not behind the pointers, so the loop over millions of
  // lines keeps them in registers.
  double files = 0;
  double bytes = 0;
  bool read_since_error = true;
  double shown_at = p_.clock.Seconds();
  unsigned entries = 0;
  bool undrawn = false;  // entries counted since the counts were last drawn
  for (;;) {
    std::string_view entry;
    bool line_read = false;
    EntryResult result = NextFileEntry(&entry, &line_read, files, bytes, undrawn);
    if (result == EntryResult::kEnd) break;
    if (line_read) read_since_error = true;
    if (result == EntryResult::kFound) {
      bytes += EntrySize(entry);
      files += 1;
      // An entry of size 0 counts only after one that gave bytes, so the
      // filespec line at the top of a DIR file is taken back.
      if (bytes == 0) files = 0;
      undrawn = true;
      // The counts are drawn at most 50 times a second: a display shows no
      // more, and formatting them for every entry would cost more than the
      // scan itself.
      if ((++entries & 63) != 0) continue;
      double now = p_.clock.Seconds();
      if (now - shown_at < 0.02) continue;
      shown_at = now;
    }
    ShowCounts(files, bytes);
    undrawn = false;
    if (result == EntryResult::kNotFound) {
      // A read error that comes back without a line read in between would
      // never reach the end of the file: the scan of this file ends.
      if (!read_since_error) break;
      read_since_error = false;
    }
  }
  ShowCounts(files, bytes);
  *files_out = files;
  *bytes_out = bytes;
}

}  // namespace kalvo
