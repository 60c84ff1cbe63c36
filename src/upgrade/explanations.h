// The texts klvupd3 shows before it asks: the overview with its warning,
// and the explanation screen and question of each of the four steps.
#pragma once

#include <string_view>
#include <vector>

namespace kalvo {

/// Lines printed one after the other in one colour (on black).
struct TextBlock {
  int fg;
  std::vector<std::string_view> lines;
};

/// The overview screen, from row 4 of the text window.
const std::vector<TextBlock>& OverviewText();

/// The explanation screen of step 1 to 4 (from row 5) and its question.
struct StepScreen {
  std::vector<TextBlock> blocks;
  std::string_view question;
};
const StepScreen& StepExplanation(int step);

}  // namespace kalvo
