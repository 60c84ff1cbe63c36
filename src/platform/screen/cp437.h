// Code page 437, the character set of the PC text screen and of every file
// the programs write, and its translation to and from UTF-8 at the edge of
// the system (the terminal and typed characters).
#pragma once

#include <string>
#include <string_view>

namespace kalvo::cp437 {

/// The glyph of a CP437 byte as UTF-8. Every byte has one, the control
/// bytes 01h-1Fh and 7Fh included (as the PC screen shows them); 00h is a
/// blank.
const char* Glyph(unsigned char byte);

/// The Unicode code point of a CP437 byte's glyph.
char32_t CodePoint(unsigned char byte);

/// The CP437 byte whose glyph is `code_point`, or -1 when CP437 has no such
/// character. Code points below 80h are their own byte.
int FromCodePoint(char32_t code_point);

/// A CP437 text as UTF-8.
std::string ToUtf8(std::string_view cp437_text);

/// Appends the UTF-8 form of one code point.
void AppendUtf8(char32_t code_point, std::string* out);

}  // namespace kalvo::cp437
