/*
 * Builds a box edge as a string: widths {3, 0} give left, three lines, joint, right; a negative
 * width counts as 0.
 */
#include "common/menu_box.h"

namespace kalvo {

std::string BoxEdge(const BoxEdgeChars& chars, std::initializer_list<int> widths) {
  std::string edge(1, chars.left);
  bool first = true;
  for (int width : widths) {
    if (!first) edge += chars.joint;
    first = false;
    edge.append(static_cast<std::size_t>(width > 0 ? width : 0), chars.line);
  }
  edge += chars.right;
  return edge;
}

}  // namespace kalvo
