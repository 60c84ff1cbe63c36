// What the generator reads from a PCBoard DIR file: which lines start a
// file entry and the size they give, and how two stamps compare.
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

/// True when the line begins a file entry: at least 21 characters, an
/// entry-start character first, a digit in column 21, and not an "@X"
/// colour line or a "%KLV" filespec line.
bool IsFileEntry(std::string_view line);

/// The size of a file entry: the value of columns 13 to 21.
double EntrySize(std::string_view line);

/// True when `current` is newer than `stored`. Two valid 12-digit stamps
/// compare with their century (years 80-99 are 19yy, 00-79 20yy); the
/// never-scanned stamp is below every other, the no-date stamp above it
/// and below every real one; anything else compares as text.
bool StampIsNewer(std::string_view current, std::string_view stored);

}  // namespace kalvo
