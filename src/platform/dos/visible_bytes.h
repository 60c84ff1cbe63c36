// Paths and lines as a sysop reads them on standard error: a NUL would end
// the line there, an ESC would drive the terminal, a tab or CR would hide
// where a name ends.
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

/// `text` with each control byte (below 0x20, and 0x7F) written as
/// "<0xHH>", and every "<" of the text as "<0x3C>", so that each "<" shown
/// starts an escape: a DOS name cannot hold "<", and a Linux name that
/// does still reads back as it is. Backslashes, blanks and bytes from 0x80
/// on are kept as they are.
std::string VisibleBytes(std::string_view text);

}  // namespace kalvo
