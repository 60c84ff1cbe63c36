// The one way both conversions write their new file: line by line from the
// old one, then on the disk before it may take any file's place.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"

namespace kalvo {

/// The longest line a conversion holds. A longer line is refused rather
/// than cut (the file reader hands over at most 1 MB of a line at once),
/// so the old file stays as it was and memory stays bounded.
inline constexpr std::size_t kLongestConvertedLine = std::size_t{2} << 20;

/// Reads the next whole line of `in` into `line`: 0, dos::kInputPastEnd
/// when none is left, dos::kOutOfMemory for a line longer than
/// kLongestConvertedLine, or the read's error.
int ReadWholeLine(DosFile& in, std::string* line);

/// Reads every line left in `in` as WriteRestConverted would, writing
/// nothing: what a dry run meets of a conversion. Returns the first DOS
/// error number.
int ReadRestConverted(DosFile& in);

/// Writes every line left in `in` to `out` as `convert` gives it, then
/// commits and closes `out`. Returns the first DOS error number.
int WriteRestConverted(DosFile& in, DosFile& out, std::string (*convert)(std::string_view));

}  // namespace kalvo
