// The pieces of the site's pages that are not a rendered file: the style
// they add to the viewer's, navigation, the index table, new.html's rows,
// and the escaping that every text from the board goes through. Board
// text is CP437; the pages are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kalvo::site {

/// The style the site adds to kvview's: readable text beside the screens,
/// tables that wrap in a narrow window, links on menu lines that keep the
/// menu's colours.
extern const std::string_view kSiteStyle;

/// The start of a page of the site: kvview's head and style sheet with
/// the site's style added; `title_utf8` is escaped.
std::string SitePageStart(std::string_view title_utf8);

/// Appends CP437 text from the board as escaped UTF-8 page text.
void AppendBoardText(std::string_view cp437_text, std::string* out);
/// Appends text that is UTF-8 already (a title from the command line read
/// as kvview reads one), escaped.
void AppendPlainText(std::string_view text, std::string* out);

/// A link to one of the site's own names (site_names.h) with the text, a
/// CP437 text from the board.
std::string Link(std::string_view href, std::string_view cp437_text);

/// A whole number as the menus show counts: digits with a comma every
/// three.
std::string Grouped(double value);

/// Places `before` and `after` around one rendered line (DisplayRenderer::
/// FeedLine's output): after the start of a screen that opens with the
/// line and before its line end, so the added element sits inside the
/// screen with the line's text. Returns false, and appends the line as
/// it is, when the line holds more than text and colours (a cleared
/// screen, a page break), around which nothing can be put.
bool AppendAroundLine(std::string_view rendered, std::string_view before, std::string_view after,
                      std::string* out);

/// The JSON form of a UTF-8 text (a title from the command line, or one
/// turned from CP437 already): a quoted string with '"', '\\' and
/// control characters escaped.
void AppendJsonUtf8(std::string_view utf8_text, std::string* out);
/// The JSON form of a CP437 text: a quoted UTF-8 string, every byte the
/// Unicode form of its CP437 glyph (control bytes included).
void AppendJsonString(std::string_view cp437_text, std::string* out);

}  // namespace kalvo::site
