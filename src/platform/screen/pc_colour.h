// The PC's sixteen text colours: how its text mode shows a colour pair,
// and how an ANSI terminal is asked for the same look. The console's
// terminal renderer, the colour editor's sample and kvview all show
// colours through these, so a colour looks the same in every program.
#pragma once

#include <string>

namespace kalvo {

/// A colour as the PC's text mode shows it with blinking enabled, the mode
/// a caller's PC and the BBS's own screen run in: foreground 0-15,
/// background 0-7, blinking or not.
struct ShownColour {
  int foreground = 7;
  int background = 0;
  bool blink = false;
  bool operator==(const ShownColour&) const = default;
};

/// The look of a foreground and a background of 0-15. With blinking
/// enabled the top bit of a background is the blink bit: a background of
/// 8 to 15 shows as the colour 8 lower, blinking, never as a bright one.
constexpr ShownColour ShownColourOf(int foreground, int background, bool blink = false) {
  return ShownColour{foreground & 15, background & 7, blink || background >= 8};
}

namespace pc_colour_detail {
/// ANSI numbers its colours red-green-blue where the PC numbers them
/// blue-green-red.
inline constexpr int kAnsiHueOfPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace pc_colour_detail

/// The select-graphic-rendition parameter of a foreground 0-15. Bright
/// colours are the 90-97 range: bold would only thicken the font in many
/// terminals, where the PC shows a brighter colour.
constexpr int AnsiForeground(int colour) {
  colour &= 15;
  return (colour < 8 ? 30 : 90) + pc_colour_detail::kAnsiHueOfPcColour[colour & 7];
}

/// The select-graphic-rendition parameter of a background 0-7.
constexpr int AnsiBackground(int colour) {
  return 40 + pc_colour_detail::kAnsiHueOfPcColour[colour & 7];
}

/// "fg;bg": the foreground and background parameters of a look, for a
/// sequence that sets the blink attribute as its caller orders it.
inline std::string AnsiColourParameters(const ShownColour& look) {
  return std::to_string(AnsiForeground(look.foreground)) + ";" +
         std::to_string(AnsiBackground(look.background));
}

}  // namespace kalvo
