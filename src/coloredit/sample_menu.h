// The sample DIR menu of the colour editor: where each element stands and
// what it shows. The texts are fixed; they never change with any data.
#pragma once

#include <string>
#include <vector>

#include "common/colour_file.h"

namespace kalvo {

/// One piece of the sample menu.
struct SamplePiece {
  int row;
  int col;
  std::string text;
  /// Drawn in 7 on 0 rather than in the element's colours (the ";m" and
  /// ";s" labels beside the sample lines).
  bool plain = false;
};

/// The pieces of `element`, drawn in order. With box characters off, the
/// double-line box is blanks in the same places.
std::vector<SamplePiece> SamplePieces(int element, bool box_chars);

}  // namespace kalvo
