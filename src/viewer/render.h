// Turns a display file (CP437 text with PCBoard "@X" colour codes) into
// what a caller's terminal shows, as one scrolling stream of output bytes.
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

enum class RenderMode {
  kColour,  ///< ANSI colour sequences and UTF-8 glyphs, for a terminal
  kPlain,   ///< UTF-8 glyphs only, for a pipe or a file
};

/// Renders one whole file. Colour codes are "@X" + background + foreground
/// as upper-case hexadecimal digits; a background of 8 to F is the colour 8
/// lower, blinking. "@X00" saves the colour and "@XFF" restores it;
/// "@CLS@" clears the screen. Anything else, other @ macros and malformed
/// codes included, is shown as it stands. Lines end with "\n", with the
/// terminal's colours reset before it; a last line without a line end
/// gets one, so the next file or the shell prompt starts on a fresh line.
std::string RenderDisplayFile(std::string_view file_bytes, RenderMode mode);

}  // namespace kalvo
