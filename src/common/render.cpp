#include "common/render.h"

#include "common/colour_code.h"
#include "common/html_page.h"
#include "platform/screen/cp437.h"
#include "platform/screen/pc_colour.h"

namespace kalvo {
namespace {

constexpr char kCtrlZ = '\x1A';
/// A list's page break (klvlist puts one before each page heading).
constexpr char kFormFeed = '\x0C';
constexpr std::string_view kClearScreenMacro = "@CLS@";
constexpr std::string_view kResetColours = "\x1b[0m";
/// The longest piece whose meaning needs bytes ahead: "@CLS@".
constexpr size_t kLookahead = kClearScreenMacro.size();

/// Printable ASCII that is the same in CP437, UTF-8 and HTML text and
/// begins no code, macro or line end.
inline bool IsPlainText(char c) {
  return c >= ' ' && c <= '~' && c != '@' && c != '&' && c != '<' && c != '>';
}

}  // namespace

void DisplayRenderer::Feed(std::string_view block, std::string* out) {
  std::string joined;
  if (!held_.empty()) {
    joined = std::move(held_) + std::string(block);
    held_.clear();
    block = joined;
  }
  size_t i = 0;
  // Only pieces with all their lookahead in this block are decided here.
  while (block.size() - i >= kLookahead) i += Step(block.substr(i), out);
  held_.assign(block.substr(i));
}

void DisplayRenderer::FeedLine(std::string_view line_with_end, std::string* out) {
  Feed(line_with_end, out);
  const std::string rest = std::move(held_);
  held_.clear();
  for (size_t i = 0; i < rest.size();) i += Step(std::string_view(rest).substr(i), out);
}

void DisplayRenderer::Finish(std::string* out) {
  std::string_view rest = held_;
  for (size_t i = 0; i < rest.size();) i += Step(rest.substr(i), out);
  held_.clear();
  held_ctrl_z_ = 0;  // the end-of-file mark
  if (mid_line_) EndLine(out);
  if (shown_) ResetTerminalColours(out);
  if (html_screen_open_) *out += html::kScreenEnd;
  html_screen_open_ = false;
}

size_t DisplayRenderer::Step(std::string_view bytes, std::string* out) {
  if (bytes[0] == kCtrlZ) {
    ++held_ctrl_z_;  // shown only when something follows it
    return 1;
  }
  ShowHeldCtrlZ(out);
  if (const std::optional<ColourPair> pair = ReadColourCode(bytes)) {
    ApplyColourCode(*pair);
    return 4;
  }
  if (bytes.starts_with(kClearScreenMacro)) {
    ClearScreen(out);
    return kClearScreenMacro.size();
  }
  if (bytes.starts_with("\r\n")) {
    EndLine(out);
    return 2;
  }
  if (bytes[0] == '\n') {
    EndLine(out);
    return 1;
  }
  if (bytes[0] == kFormFeed && html_) {
    PageBreak(out);
    return 1;
  }
  if (IsPlainText(bytes[0])) {
    // A run of printable ASCII: each byte is its own glyph, needs no
    // escape and starts nothing, so the run goes out in one piece, as
    // ShowGlyph would give it byte by byte.
    ShowWantedColour(out);
    size_t run = 1;
    while (run < bytes.size() && IsPlainText(bytes[run])) ++run;
    out->append(bytes.substr(0, run));
    mid_line_ = true;
    return run;
  }
  ShowGlyph(static_cast<unsigned char>(bytes[0]), out);
  return 1;
}

void DisplayRenderer::ApplyColourCode(ColourPair pair) {
  if (pair.background == 0 && pair.foreground == 0) {
    saved_ = wanted_;
  } else if (pair.background == 15 && pair.foreground == 15) {
    wanted_ = saved_;
  } else {
    wanted_ = ShownColourOf(pair.foreground, pair.background);
  }
}

/// Sends the wanted colour only when something is drawn with it, so a run
/// of codes costs one sequence.
void DisplayRenderer::ShowWantedColour(std::string* out) {
  if (html_) return ShowWantedHtmlColour(out);
  if (!colour_ || shown_ == wanted_) return;
  if (!wanted_) {
    *out += kResetColours;
  } else {
    std::string sgr = "\x1b[0;";
    if (wanted_->blink) sgr += "5;";
    *out += sgr + AnsiColourParameters(*wanted_) + "m";
  }
  shown_ = wanted_;
}

void DisplayRenderer::OpenHtmlScreen(std::string* out) {
  if (html_screen_open_) return;
  *out += html::ScreenStart(html_screen_background_);
  html_screen_open_ = true;
}

void DisplayRenderer::ShowWantedHtmlColour(std::string* out) {
  OpenHtmlScreen(out);
  if (shown_ == wanted_) return;
  if (shown_) *out += html::kEndColour;
  if (wanted_) *out += html::ColourStart(wanted_->foreground, wanted_->background, wanted_->blink);
  shown_ = wanted_;
}

void DisplayRenderer::ResetTerminalColours(std::string* out) {
  *out += html_ ? html::kEndColour : kResetColours;
  shown_.reset();
}

void DisplayRenderer::ShowGlyph(unsigned char byte, std::string* out) {
  ShowWantedColour(out);
  if (html_) {
    html::AppendText(cp437::Glyph(byte), out);
  } else {
    *out += cp437::Glyph(byte);
  }
  mid_line_ = true;
}

/// Ctrl-Z bytes with something after them are not the end-of-file mark.
void DisplayRenderer::ShowHeldCtrlZ(std::string* out) {
  for (; held_ctrl_z_ > 0; --held_ctrl_z_) ShowGlyph(static_cast<unsigned char>(kCtrlZ), out);
}

/// The colours are reset before the line end: a terminal fills a line that
/// scrolls in with the colour in force, which would smear a background
/// across the sysop's scrollback.
void DisplayRenderer::EndLine(std::string* out) {
  if (shown_) ResetTerminalColours(out);
  if (html_) OpenHtmlScreen(out);
  *out += '\n';
  mid_line_ = false;
}

/// kHtml: a page break is a break in the page, not a glyph: the screen in
/// force ends there and the text after it goes on in a new one, of the
/// same colour, below a page rule.
void DisplayRenderer::PageBreak(std::string* out) {
  if (shown_) ResetTerminalColours(out);
  if (html_screen_open_) *out += html::kScreenEnd;
  html_screen_open_ = false;
  *out += html::kPageBreak;
}

/// Clears in the colour in force, as the caller's screen is cleared.
void DisplayRenderer::ClearScreen(std::string* out) {
  if (html_) {
    // A new screen, cleared in the colour in force. The text stays that of
    // the plain stream: the line is not ended here.
    // A clear before anything was drawn only colours the screen to come.
    if (shown_) ResetTerminalColours(out);
    if (html_screen_open_) *out += html::kScreenEnd;
    html_screen_open_ = false;
    html_screen_background_ = wanted_ ? wanted_->background : 0;
    return;
  }
  if (!colour_) return;  // a stream of plain text has no screen to clear
  ShowWantedColour(out);
  *out += "\x1b[H\x1b[2J";
  mid_line_ = false;
}

std::string RenderDisplayFile(std::string_view file_bytes, RenderMode mode) {
  DisplayRenderer renderer(mode);
  std::string out;
  renderer.Feed(file_bytes, &out);
  renderer.Finish(&out);
  return out;
}

}  // namespace kalvo
