// The innermost loop of a DIR file scan, shared by the scan on the main
// thread and the workers that scan ahead of it.
#pragma once

#include <string_view>

#include "common/dir_line_rules.h"
#include "common/dir_entry.h"
#include "platform/dos/buffered_lines.h"

namespace kalvo {

/// A DIR file this large or larger is read kLargeDirReadBytes at a time:
/// against reads of 64 KB, about 4 % less time on one core, and the bytes
/// read are still in the processor's cache when they are scanned.
inline constexpr std::int64_t kLargeDirFileBytes = std::int64_t{1} << 20;
inline constexpr std::size_t kLargeDirReadBytes = std::size_t{256} << 10;

/// Reads `dir`, a DIR file of `size` bytes, in larger blocks when it is
/// large, and so every file `files` (which opened it) opens after it: the
/// next DIR files then take the buffer of this one as it is, instead of
/// clearing a larger one for each. Called only before the line readers
/// read it: a file counted in pieces needs no buffer of its own.
inline void ReadLargeDirFileInLargeBlocks(DosFiles& files, DosFile& dir, std::int64_t size) {
  if (size < kLargeDirFileBytes) return;
  dir.SetReadBlock(kLargeDirReadBytes);
  files.SetReadBlockBytes(kLargeDirReadBytes);
}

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
