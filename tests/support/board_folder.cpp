/*
 * Reads a run's results from the headless screen and sound events.
 */
#include "support/board_folder.h"

namespace kalvo {

// For an all-blank row, npos + 1 wraps to 0, giving an empty string.
std::string BoardFolderTest::Row(int row) const {
  std::string text = host_->screen().RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int BoardFolderTest::Beeps() const {
  int beeps = 0;
  for (const SoundEvent& event : host_->sound.events) beeps += event.beep ? 1 : 0;
  return beeps;
}

}  // namespace kalvo
