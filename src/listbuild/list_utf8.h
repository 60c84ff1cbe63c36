// The list in UTF-8, for callers who read it in a browser or on a machine
// of today: every byte that CP437 shows as a printed character of its own
// (7Fh and 80h-FFh) becomes that character in UTF-8. ASCII and the control
// bytes stay as they are: the list's CR LF line ends and the form feed of
// its page breaks are the same controls in UTF-8, so the UTF-8 list has the
// same lines and pages as the CP437 one. (The PC screen shows the control
// bytes as pictures, but in a text file they are the text's controls.)
#pragma once

#include <cstddef>
#include <string_view>

namespace kalvo {

/// The most UTF-8 bytes one CP437 byte becomes: every CP437 character is
/// in the Basic Multilingual Plane.
inline constexpr std::size_t kMaxUtf8BytesPerListByte = 3;

/// Writes the UTF-8 form of the CP437 list bytes `cp437` from `out`, which
/// has room for kMaxUtf8BytesPerListByte bytes for each of them, and
/// returns the end of what it wrote.
char* ListBytesToUtf8(std::string_view cp437, char* out);

}  // namespace kalvo
