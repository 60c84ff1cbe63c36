// Texts expected at places of the 80 x 25 screen, each in one colour, and
// the check that compares them with a screen cell by cell.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/screen/screen.h"

namespace kalvo {

/// Colours of a cell, for comparing with one expectation.
struct Colour {
  int fg;
  int bg;
  bool blink = false;
  bool operator==(const Colour&) const = default;
};
inline Colour ColourAt(const Screen& screen, int row, int col) {
  const Cell& cell = screen.At(row, col);
  return Colour{cell.fg, cell.bg, cell.blink};
}
inline std::ostream& operator<<(std::ostream& os, const Colour& c) {
  return os << c.fg << " on " << c.bg << (c.blink ? " blinking" : "");
}

/// Text expected at a place of the screen, in one colour.
struct Text {
  int row;
  int col;
  std::string text;
  Colour colour;
};

/// Every text at its place, and every cell of it in its colour (the first
/// cell in another colour is reported).
inline void ExpectTexts(const Screen& screen, const std::vector<Text>& texts) {
  for (const Text& t : texts) {
    SCOPED_TRACE("row " + std::to_string(t.row) + ", column " + std::to_string(t.col));
    EXPECT_EQ(screen.TextAt(t.row, t.col, static_cast<int>(t.text.size())), t.text);
    for (int i = 0; i < static_cast<int>(t.text.size()); ++i) {
      if (ColourAt(screen, t.row, t.col + i) != t.colour) {
        ADD_FAILURE() << "column " << t.col + i << " is " << ColourAt(screen, t.row, t.col + i)
                      << ", not " << t.colour;
        break;
      }
    }
  }
}

}  // namespace kalvo
