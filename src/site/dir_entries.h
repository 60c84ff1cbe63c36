// The file entries of a DIR file as the site shows them: an entry is a
// line the generator counts as one (IsFileEntry, and counted by the
// generator's totals: an entry of size 0 only once one before it gave
// bytes, which leaves out the filespec line at the top; a sum of sizes
// that comes back to 0, which only negative sizes can do, is not taken
// back here), and the lines
// after it that begin with a blank are its continuation lines. Every other
// line (the filespec line, a heading, a colour line) belongs to no entry.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dir_entry.h"
#include "common/new_files_filter.h"

namespace kalvo::site {

enum class LineKind { kEntry, kContinuation, kOther };

/// Classifies the lines of one DIR file in order.
class EntryLines {
 public:
  LineKind Take(std::string_view line);

 private:
  bool in_entry_ = false;
  EntryTotals totals_;
};

/// The fields of an entry line: the name in columns 1 to 12, the size in
/// 13 to 21, the date (EntryDate, the list builder's rule) and the
/// description from column 34.
struct EntryFields {
  std::string name;  ///< CP437, blanks around it removed
  long long size = 0;
  std::optional<CalendarDate> date;
  std::string description;  ///< CP437, trailing blanks removed
};
EntryFields ReadEntryFields(std::string_view line);

/// The text of a continuation line: the blanks in front and the "|" that
/// PCBoard puts before a description's later lines removed (with one blank
/// after it), trailing blanks removed.
std::string ContinuationText(std::string_view line);

/// Text of a DIR line for a reader who does not see its colours: the "@X"
/// colour codes (as a caller's terminal reads them) left out.
std::string WithoutColourCodes(std::string_view text);

}  // namespace kalvo::site
