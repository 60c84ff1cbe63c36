/*
 * Builds the fixed pieces of the sample menu, one list per element, so a caller can redraw a
 * single element on its own. The boxes and the texts inside them belong to different elements, so
 * a text has to fit between sides that another element draws. Nothing is kept between calls.
 */
#include "coloredit/sample_menu.h"

#include "common/menu_box.h"

namespace kalvo {

namespace {

std::vector<SamplePiece> BoxTop(bool box_chars) {
  auto edge = [&](const BoxEdgeChars& chars, std::initializer_list<int> widths) {
    // Both kinds of edge are 65 wide, and the blanks must match that to cover a box drawn earlier:
    // 63 inside plus 2 corners, or 6 + 24 + 12 + 18 inside plus 5 edge characters.
    return box_chars ? BoxEdge(chars, widths) : std::string(65, ' ');
  };
  const std::string side(1, box_chars ? kBoxSide : ' ');
  std::vector<SamplePiece> pieces = {
      {1, 8, edge(kDoubleTopEdge, {63})},
      {2, 8, side},
      {2, 72, side},
      // The columns of number, description, files and bytes: the menu's
      // 6, 34, 14 and 20, narrowed to fit beside the editor's screen.
      {3, 8, edge(kDoubleMiddleEdge, {6, 24, 12, 18})},
  };
  // Each side stands one past the field before it: 8 + 6 + 1 = 15, then 40, 53 and 72. Changing a
  // width means moving these columns and the title texts with it.
  for (int col : {8, 15, 40, 53, 72}) pieces.push_back({4, col, side});
  pieces.push_back({5, 8, edge(kDoubleBottomEdge, {6, 24, 12, 18})});
  return pieces;
}

}  // namespace

std::vector<SamplePiece> SamplePieces(int element, bool box_chars) {
  switch (element) {
    case kBoxTop:
      return BoxTop(box_chars);
    case kBbsName:
      return {{2, 9, " Fennmoor ShareWare PCBoard  -=KVBBS=-  SYSOPS CONFERENCE (01) "}};
    case kBoxTitles:
      return {{4, 9, " DIR# "},
              {4, 16, " Description            "},
              {4, 41, "   Files    "},
              {4, 54, "      Bytes       "}};
    case kDirNumber:
      return {{7, 8, "    1.  "}, {8, 8, "    2.  "}};
    case kDescription:
      return {{7, 16, " Sysop Utilities         "}, {8, 16, " Conference Uploads      "}};
    case kFiles:
      return {{7, 41, "        49   "}, {8, 41, "         6   "}};
    case kBytes:
      return {{7, 54, "     3,494,021     "}, {8, 54, "       101,333     "}};
    case kMenuText:
      return {{10, 4, ";m", true},
              {10, 8, "        Text Lines inserted with ;M Command                      "}};
    // The figures are the sums of the two sample rows: 49 + 6 files and 3,494,021 + 101,333 bytes.
    case kSubtotal:
      return {{12, 4, ";s", true},
              {12, 15, " (Subtotals)                      55        3,595,354 "}};
    case kBoxBottom: {
      // The totals box keeps its lines whatever the box switch says.
      const std::string side(1, kBoxSide);
      return {{14, 14, BoxEdge(kSingleTopEdge, {54})},
              {15, 14, side},
              {15, 69, side},
              {16, 14, BoxEdge(kSingleBottomEdge, {54})}};
    }
    case kTotals:
      return {{15, 15, " Totals                           55        3,595,354 "}};
    default:
      return {};
  }
}

}  // namespace kalvo
