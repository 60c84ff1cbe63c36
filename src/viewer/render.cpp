#include "viewer/render.h"

#include <optional>

#include "platform/cp437.h"

namespace kalvo {
namespace {

constexpr char kCtrlZ = '\x1A';
constexpr std::string_view kClearScreenMacro = "@CLS@";
constexpr std::string_view kResetColours = "\x1b[0m";

/// A caller's colour: foreground 0-15, background 0-7, blink.
struct Colour {
  int foreground = 7;
  int background = 0;
  bool blink = false;
  bool operator==(const Colour&) const = default;
};

/// No value: the terminal's own colours, in force until the first code, so
/// a file without codes looks like any other text in the sysop's terminal.
using ColourState = std::optional<Colour>;

/// The value of an upper-case hexadecimal digit, or -1.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// ANSI numbers its colours red-first where the PC numbers them blue-first.
constexpr int kAnsiColourOfPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string SelectGraphicRendition(const Colour& colour) {
  std::string sgr = "\x1b[0;";
  if (colour.blink) sgr += "5;";
  // Bright foregrounds as the 90-97 range: bold would only thicken the font
  // in many terminals, where a caller's PC shows a brighter colour.
  int hue = kAnsiColourOfPcColour[colour.foreground & 7];
  int foreground = colour.foreground < 8 ? 30 + hue : 90 + hue;
  int background = 40 + kAnsiColourOfPcColour[colour.background];
  sgr += std::to_string(foreground) + ";" + std::to_string(background) + "m";
  return sgr;
}

class Renderer {
 public:
  explicit Renderer(RenderMode mode) : colour_(mode == RenderMode::kColour) {}

  std::string Render(std::string_view bytes) {
    size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == kCtrlZ) --end;  // the DOS end-of-file mark
    bytes = bytes.substr(0, end);

    for (size_t i = 0; i < bytes.size();) {
      std::string_view rest = bytes.substr(i);
      if (rest.size() >= 4 && rest[0] == '@' && rest[1] == 'X' && HexDigitValue(rest[2]) >= 0 &&
          HexDigitValue(rest[3]) >= 0) {
        ApplyColourCode(HexDigitValue(rest[2]), HexDigitValue(rest[3]));
        i += 4;
      } else if (rest.starts_with(kClearScreenMacro)) {
        ClearScreen();
        i += kClearScreenMacro.size();
      } else if (rest.starts_with("\r\n")) {
        EndLine();
        i += 2;
      } else if (rest[0] == '\n') {
        EndLine();
        i += 1;
      } else {
        ShowGlyph(static_cast<unsigned char>(rest[0]));
        i += 1;
      }
    }
    if (mid_line_) EndLine();
    if (shown_) ResetTerminalColours();
    return std::move(out_);
  }

 private:
  void ApplyColourCode(int background, int foreground) {
    if (background == 0 && foreground == 0) {
      saved_ = wanted_;
    } else if (background == 15 && foreground == 15) {
      wanted_ = saved_;
    } else {
      wanted_ = Colour{foreground, background & 7, background >= 8};
    }
  }

  /// Sends the wanted colour only when something is drawn with it, so a
  /// run of codes costs one sequence.
  void ShowWantedColour() {
    if (!colour_ || shown_ == wanted_) return;
    if (wanted_) {
      out_ += SelectGraphicRendition(*wanted_);
    } else {
      out_ += kResetColours;
    }
    shown_ = wanted_;
  }

  void ResetTerminalColours() {
    out_ += kResetColours;
    shown_.reset();
  }

  void ShowGlyph(unsigned char byte) {
    ShowWantedColour();
    out_ += cp437::Glyph(byte);
    mid_line_ = true;
  }

  /// The colours are reset before the line end: a terminal fills a line
  /// that scrolls in with the colour in force, which would smear a
  /// background across the sysop's scrollback.
  void EndLine() {
    if (shown_) ResetTerminalColours();
    out_ += '\n';
    mid_line_ = false;
  }

  /// Clears in the colour in force, as the caller's screen is cleared.
  void ClearScreen() {
    if (!colour_) return;  // a stream of plain text has no screen to clear
    ShowWantedColour();
    out_ += "\x1b[H\x1b[2J";
    mid_line_ = false;
  }

  bool colour_;
  ColourState wanted_;  ///< the colour set by the codes read so far
  ColourState shown_;   ///< the colour the terminal is in now
  ColourState saved_;   ///< kept by "@X00" for "@XFF"
  bool mid_line_ = false;
  std::string out_;
};

}  // namespace

std::string RenderDisplayFile(std::string_view file_bytes, RenderMode mode) {
  return Renderer(mode).Render(file_bytes);
}

}  // namespace kalvo
