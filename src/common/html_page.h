// The pieces of kvview's web page: one self-contained HTML file without
// scripts that shows display files as a caller's terminal does. Each file
// is a block of screens ("@CLS@" starts the next one), each screen an
// 80-column grid of the PC's 16 colours. The page holds no text outside
// the screens and adds none inside them, so its text is exactly what
// kvview prints into a pipe.
#pragma once

#include <string>
#include <string_view>

namespace kalvo::html {

/// Ends the span of the colour in force.
inline constexpr std::string_view kEndColour = "</span>";
/// Starts a span of a caller's colour: foreground 0-15, background 0-7,
/// blinking or not.
std::string ColourStart(int foreground, int background, bool blink);
/// Appends UTF-8 text with the characters HTML gives a meaning escaped.
void AppendText(std::string_view text, std::string* out);
/// Starts a screen cleared to `background`.
std::string ScreenStart(int background);
inline constexpr std::string_view kScreenEnd = "</div>";
/// Where a list file breaks to a new page (a form feed), between screens.
inline constexpr std::string_view kPageBreak = "<hr class=\"page\">";

/// Everything before the first file: the head with its style sheet, and
/// the start of the body. `more_style` is added to the style sheet, for a
/// page with more in it than screens.
std::string PageStart(std::string_view title, std::string_view more_style = {});
/// The start of one file's block; the renderer writes its screens. `name`
/// says in the page's source which file it is.
std::string FileStart(std::string_view name);
inline constexpr std::string_view kFileEnd = "</div>";
/// The end of the page. Nothing follows the closing tag: a line end there
/// would become text of the page.
inline constexpr std::string_view kPageEnd = "</body></html>";

/// A text from outside (a file name, a title) as valid UTF-8: kept when it
/// is UTF-8, else read as CP437; control characters become "?".
std::string ReadableText(std::string_view text);

}  // namespace kalvo::html
