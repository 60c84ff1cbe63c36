// Turns a display file (CP437 text with PCBoard "@X" colour codes) into
// what a caller's terminal shows, as one scrolling stream of output bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/colour_code.h"
#include "platform/screen/pc_colour.h"

namespace kalvo {

enum class RenderMode {
  kColour,  ///< ANSI colour sequences and UTF-8 glyphs, for a terminal
  kPlain,   ///< UTF-8 glyphs only, for a pipe or a file
  /// The screens of a web page: the text of kPlain, in spans of the PC's
  /// colours, "@CLS@" as the start of a new screen (see html_page.h)
  kHtml,
};

/// Renders one file that arrives in blocks, so a file of any size is shown
/// with little memory and its first lines appear at once. Colour codes are
/// read as PCBoard reads them (ReadColourCode: "@X" + background +
/// foreground as upper-case hexadecimal digits) and shown as the PC shows
/// them (ShownColourOf: a background of 8 to F is the colour 8 lower,
/// blinking). "@X00" saves the colour and "@XFF" restores it; "@CLS@"
/// clears the screen. Anything else, other @ macros, malformed and
/// lower-case codes included, is shown as it stands.
/// Lines end with "\n", with the terminal's colours reset before it; a
/// last line without a line end gets one, so the next file or the shell
/// prompt starts on a fresh line. Ctrl-Z bytes that end the file (the DOS
/// end-of-file mark) are not shown. The output does not depend on where
/// the blocks are cut.
class DisplayRenderer {
 public:
  explicit DisplayRenderer(RenderMode mode)
      : colour_(mode == RenderMode::kColour), html_(mode == RenderMode::kHtml) {}

  /// Appends to `out` what the next block shows. Up to four bytes that may
  /// begin a code, a macro or a line end, and a run of Ctrl-Z bytes, are
  /// held back until the following block or Finish decides them.
  void Feed(std::string_view block, std::string* out);

  /// Feed for a block that ends with a line end: no byte after it can
  /// change how its bytes show, so all of them are decided now and nothing
  /// is held back. A caller that places something of its own around a
  /// line (a link, an anchor) feeds the file so, line by line.
  void FeedLine(std::string_view line_with_end, std::string* out);

  /// Appends the end of the file: the held bytes, the last line end and
  /// the reset of the terminal's colours.
  void Finish(std::string* out);

 private:
  /// No value: the terminal's own colours, in force until the first code,
  /// so a file without codes looks like any other text in the terminal.
  using ColourState = std::optional<ShownColour>;

  /// Handles the longest piece at the start of `bytes`; returns its length.
  size_t Step(std::string_view bytes, std::string* out);
  void ApplyColourCode(ColourPair pair);
  void ShowWantedColour(std::string* out);
  /// kHtml: ends the colour span in force, opens one of the wanted colour.
  void ShowWantedHtmlColour(std::string* out);
  /// kHtml: starts a screen before the first thing drawn on it.
  void OpenHtmlScreen(std::string* out);
  void ResetTerminalColours(std::string* out);
  void ShowGlyph(unsigned char byte, std::string* out);
  void ShowHeldCtrlZ(std::string* out);
  void EndLine(std::string* out);
  void ClearScreen(std::string* out);
  void PageBreak(std::string* out);

  bool colour_;
  bool html_;
  bool html_screen_open_ = false;
  int html_screen_background_ = 0;  ///< of the screen drawn on next
  ColourState wanted_;              ///< the colour set by the codes read so far
  ColourState shown_;               ///< the colour the terminal is in now
  ColourState saved_;               ///< kept by "@X00" for "@XFF"
  bool mid_line_ = false;
  std::string held_;        ///< the undecided bytes at the end of the last block
  size_t held_ctrl_z_ = 0;  ///< Ctrl-Z bytes read and not yet shown
};

/// Renders one whole file (kHtml: the screens only, see html_page.h).
std::string RenderDisplayFile(std::string_view file_bytes, RenderMode mode);

}  // namespace kalvo
