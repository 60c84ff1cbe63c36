#include "site/site_pages.h"

#include <cmath>

#include "common/html_page.h"
#include "common/number_mask.h"
#include "common/text_helpers.h"
#include "platform/screen/cp437.h"

namespace kalvo::site {

// Text beside the screens is in the page's own font, wraps anywhere it
// must (a long file name too) and tables take no more than the window:
// nothing makes the page wider than a narrow window.
const std::string_view kSiteStyle =
    ".site{font:16px/1.4 \"DejaVu Sans\",\"Liberation Sans\",Arial,sans-serif;color:#dde4ea;"
    "max-width:60em;margin:0 0 16px;overflow-wrap:anywhere}\n"
    ".site a{color:#8cc8ff}\n"
    ".site h1{font-size:1.5em;margin:0 0 8px}.site h2{font-size:1.2em;margin:16px 0 8px}\n"
    ".site table{border-collapse:collapse;width:100%;table-layout:fixed}\n"
    ".site th,.site td{padding:2px 6px;text-align:left;vertical-align:top;"
    "border-bottom:1px solid #3a4650;overflow-wrap:anywhere}\n"
    ".site td.n,.site th.n{text-align:right}\n"
    ".site ul{padding-left:1.2em}\n"
    // A menu line is a link to its directory and keeps the menu's colours.
    "a.line{color:inherit;text-decoration:none}\n"
    "a.line:hover,a.line:focus{outline:1px solid #8cc8ff}\n";

std::string SitePageStart(std::string_view title_utf8) {
  return html::PageStart(title_utf8, kSiteStyle);
}

void AppendBoardText(std::string_view cp437_text, std::string* out) {
  html::AppendText(cp437::ToUtf8(cp437_text), out);
}

void AppendPlainText(std::string_view text, std::string* out) {
  html::AppendText(html::ReadableText(text), out);
}

std::string Link(std::string_view href, std::string_view cp437_text) {
  std::string link = "<a href=\"";
  link += href;  // built by site_names.h: no character to escape
  link += "\">";
  AppendBoardText(cp437_text, &link);
  link += "</a>";
  return link;
}

std::string Grouped(double value) {
  // The menus' own grouping, with a mask wider than any count of a board.
  const std::string text =
      FormatMask(std::isfinite(value) ? value : 0.0, "#,###,###,###,###,###,###");
  return std::string(TrimLeft(text));
}

bool AppendAroundLine(std::string_view rendered, std::string_view before, std::string_view after,
                      std::string* out) {
  std::string_view screen_start;
  if (rendered.starts_with("<div class=\"screen")) {
    screen_start = rendered.substr(0, rendered.find('>') + 1);
    rendered.remove_prefix(screen_start.size());
  }
  std::string_view body = rendered;
  if (body.ends_with('\n')) body.remove_suffix(1);
  if (body.find("<div") != std::string_view::npos || body.find("</div") != std::string_view::npos ||
      body.find("<hr") != std::string_view::npos) {
    out->append(screen_start).append(rendered);
    return false;
  }
  out->append(screen_start).append(before).append(body).append(after);
  out->append(rendered.substr(body.size()));
  return true;
}

void AppendJsonUtf8(std::string_view utf8_text, std::string* out) {
  static constexpr char kHex[] = "0123456789abcdef";
  *out += '"';
  for (char c : utf8_text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      *out += '\\';
      *out += c;
    } else if (byte < 0x20) {
      *out += "\\u00";
      *out += kHex[byte >> 4];
      *out += kHex[byte & 15];
    } else {
      *out += c;
    }
  }
  *out += '"';
}

void AppendJsonString(std::string_view cp437_text, std::string* out) {
  *out += '"';
  for (char c : cp437_text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      *out += '\\';
      *out += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      *out += c;  // nearly every byte: the same in CP437 and UTF-8
    } else {
      // Control bytes too become the glyphs the PC shows for them, as on
      // the pages, so the string holds no byte JSON would need escaped.
      *out += cp437::Glyph(byte);
    }
  }
  *out += '"';
}

}  // namespace kalvo::site
