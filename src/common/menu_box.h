// The box characters of a DIR menu (code page 437): the double-line box
// around the board name and the column titles, and the single-line box
// around the totals. The colour editor draws a smaller copy of the menu's
// box in its sample menu, and kvconfig frames its progress table with the
// double-line box.
#pragma once

#include <initializer_list>
#include <string>

namespace kalvo {

/// The four characters of one edge of a box: the left corner, the line,
/// the joint where a column separator meets the edge, the right corner.
struct BoxEdgeChars {
  char left;
  char line;
  char joint;
  char right;
};

inline constexpr BoxEdgeChars kDoubleTopEdge{'\xD5', '\xCD', '\xCD', '\xB8'};
inline constexpr BoxEdgeChars kDoubleMiddleEdge{'\xC6', '\xCD', '\xD1', '\xB5'};
inline constexpr BoxEdgeChars kDoubleBottomEdge{'\xD4', '\xCD', '\xCF', '\xBE'};
inline constexpr BoxEdgeChars kSingleTopEdge{'\xDA', '\xC4', '\xC4', '\xBF'};
inline constexpr BoxEdgeChars kSingleBottomEdge{'\xC0', '\xC4', '\xC4', '\xD9'};
/// The side of either box, and the column separator of the double one.
inline constexpr char kBoxSide = '\xB3';

/// An edge over columns of the given widths: the left corner, each
/// column's run of line characters with a joint between two columns, the
/// right corner.
std::string BoxEdge(const BoxEdgeChars& chars, std::initializer_list<int> widths);

}  // namespace kalvo
