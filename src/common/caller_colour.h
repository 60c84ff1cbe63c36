// The colours in which a caller sees what an @X code colours, on the
// console of the suite's programs.
#pragma once

#include "platform/screen/console.h"
#include "platform/screen/pc_colour.h"

namespace kalvo {

/// Sets the console to the look a caller's screen gives the pair of an @X
/// code: a background of 8 to 15 is the colour 8 lower, blinking
/// (ShownColourOf), as kvview shows a display file and the PC showed it
/// with blinking on.
inline void SetCallerColour(Console& console, int foreground, int background) {
  const ShownColour look = ShownColourOf(foreground, background);
  console.SetColor(look.foreground + (look.blink ? 16 : 0), look.background);
}

}  // namespace kalvo
