#include "common/conference_selection.h"

namespace kalvo {

namespace {

/// The last four digits of 10000 + the item's value (an empty item is 0).
/// Taken from the digits themselves, so an item of any length gives its
/// exact last four digits.
std::string ItemConferenceText(std::string_view item) {
  std::string digits(item);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return digits.substr(digits.size() - 4);
}

}  // namespace

std::string SelectionFromAnswer(std::string_view answer) {
  while (!answer.empty() && answer.back() == ',') answer.remove_suffix(1);
  if (answer.empty()) return std::string();
  if (answer == "0") return "0000";
  if (answer == "0000" || answer == "9999") return std::string(answer);
  std::string selection;
  for (;;) {
    std::size_t comma = answer.find(',');
    std::string text = ItemConferenceText(answer.substr(0, comma));
    if (selection.find(text) == std::string::npos) selection += "/" + text;
    if (comma == std::string_view::npos) break;
    answer.remove_prefix(comma + 1);
  }
  return selection;
}

bool SelectionChooses(std::string_view selection, std::string_view conference_text) {
  return selection == "9999" || selection.find(conference_text) != std::string_view::npos;
}

}  // namespace kalvo
