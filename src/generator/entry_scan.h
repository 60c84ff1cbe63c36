// The innermost loop of a DIR file scan, shared by the scan on the main
// thread and the workers that scan ahead of it.
#pragma once

#include <string_view>

#include "common/dir_line_rules.h"
#include "generator/dir_entry.h"
#include "platform/dos/buffered_lines.h"

namespace kalvo {

/// Counts the file entries among the lines already in `dir`'s read
/// buffer (see DosFile::ReadBufferedCandidates) into `totals`; returns
/// whether it passed over any line.
inline bool CountBufferedEntries(DosFile& dir, EntryTotals& totals) {
  // Worked on in a local, which the compiler keeps in registers.
  EntryTotals counted = totals;
  bool passed = dir.ReadBufferedCandidates([&](const char* line) __attribute__((always_inline)) {
    if (dir_line_detail::IsLongLineFileEntry(line)) counted.Add(std::string_view(line, 21));
  });
  totals = counted;
  return passed;
}

/// Counts one line read on its own when it is a file entry; true if it was.
inline bool CountLine(std::string_view line, EntryTotals& totals) {
  if (!IsFileEntry(line)) return false;
  totals.Add(line);
  return true;
}

}  // namespace kalvo
