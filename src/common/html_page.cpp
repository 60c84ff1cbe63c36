#include "common/html_page.h"

#include "platform/screen/cp437.h"

namespace kalvo::html {

namespace {

/// The 16 colours of the PC's text screen.
constexpr const char* kPalette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

// The grid: every cell one character of a monospace font that has the box
// and block characters, rows of a fixed height so box lines meet. A line
// longer than 80 columns wraps as on the terminal, at the 80th column and
// blanks included, while its text keeps no added line end.
constexpr std::string_view kStyle =
    "body{margin:0;padding:16px;background:#202830}\n"
    ".file{margin:0 0 16px}\n"
    // 80 columns fit the window: the font is 16 px where there is room,
    // and smaller in a narrow window (80ch is about 48.2em of these
    // fonts), so the page never scrolls sideways. The line height follows
    // the font, so the rows still meet.
    ".screen{width:calc(80ch + 1px);margin:0;padding:0;"
    "font:16px/1.1875 \"DejaVu Sans Mono\",\"Liberation Mono\",Menlo,Consolas,monospace;"
    "font-size:min(16px,calc((100vw - 34px) / 48.2));"
    "white-space:break-spaces;word-break:break-all;overflow-wrap:anywhere;"
    "background:#000000;color:#aaaaaa}\n"
    // A cleared screen: a visible break in the page where the caller's
    // screen was cleared.
    ".screen+.screen{border-top:3px dashed #8090a0}\n"
    // A page break of a list: a rule across the screen's width.
    "hr.page{width:calc(80ch + 1px);margin:0;border:0;border-top:3px double #8090a0;"
    "font-size:min(16px,calc((100vw - 34px) / 48.2))}\n"
    // Blinking as on the PC: the character shows and hides, its cell stays.
    ".k{animation:blink 1s step-end infinite}\n"
    "@keyframes blink{50%{color:transparent}}\n"
    "@media (prefers-reduced-motion:reduce){.k{animation:none}}\n";

void AppendAttribute(std::string_view text, std::string* out) {
  for (char c : text) {
    if (c == '"') {
      *out += "&quot;";
    } else {
      AppendText(std::string_view(&c, 1), out);
    }
  }
}

/// Length of the UTF-8 sequence starting at `at`, or 0 when it is none.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead < 0x80                    ? 1
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string ColourStart(int foreground, int background, bool blink) {
  std::string span = "<span class=\"f" + std::to_string(foreground) + " b" +
                     std::to_string(background) + (blink ? " k" : "") + "\">";
  return span;
}

void AppendText(std::string_view text, std::string* out) {
  for (char c : text) {
    switch (c) {
      case '&':
        *out += "&amp;";
        break;
      case '<':
        *out += "&lt;";
        break;
      case '>':
        *out += "&gt;";
        break;
      default:
        *out += c;
    }
  }
}

std::string ScreenStart(int background) {
  return "<div class=\"screen b" + std::to_string(background) + "\">";
}

std::string PageStart(std::string_view title, std::string_view more_style) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width\">\n<title>";
  AppendText(ReadableText(title), &page);
  page += "</title>\n<style>\n";
  page += kStyle;
  for (int colour = 0; colour < 16; ++colour) {
    page += ".f" + std::to_string(colour) + "{color:" + kPalette[colour] + "}";
  }
  page += "\n";
  // After .screen, so a screen cleared in a colour takes that colour.
  for (int colour = 0; colour < 8; ++colour) {
    page += ".b" + std::to_string(colour) + "{background:" + kPalette[colour] + "}";
  }
  page += "\n";
  page += more_style;
  page += "</style>\n</head>\n<body>";
  return page;
}

std::string FileStart(std::string_view name) {
  std::string start = "<div class=\"file\" data-file=\"";
  AppendAttribute(ReadableText(name), &start);
  start += "\">";
  return start;
}

std::string ReadableText(std::string_view text) {
  std::string readable;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = Utf8Length(text, at);
    if (length == 0) {
      // Not UTF-8: the bytes are a DOS name.
      readable.clear();
      for (char c : text) readable += cp437::Glyph(static_cast<unsigned char>(c));
      break;
    }
    readable.append(text.substr(at, length));
    at += length;
  }
  for (char& c : readable) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
  }
  return readable;
}

}  // namespace kalvo::html
