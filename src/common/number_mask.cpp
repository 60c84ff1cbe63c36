#include "common/number_mask.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace kalvo {

namespace {

/// Inserts a comma between every group of three digits, from the right.
std::string GroupDigits(const std::string& digits) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

// The sign is written right before the first digit and takes a position of
// the mask, as the console's formatted print does: -5 in "###" is " -5",
// -100 no longer fits and is "%-100". A value that rounds to zero has no
// sign.
std::string FormatMask(double value, std::string_view mask) {
  double rounded = std::round(value);  // halves go away from zero
  bool negative = rounded < 0;
  double magnitude = std::fabs(rounded);
  std::string text;
  if (magnitude < 1e18) {
    // Every count and byte total of a board: whole numbers, printed
    // without the cost of a floating-point format.
    char digits[24];
    auto end =
        std::to_chars(digits, digits + sizeof digits, static_cast<unsigned long long>(magnitude))
            .ptr;
    text.assign(digits, end);
  } else {
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", magnitude);
    text = digits;
  }
  if (mask.find(',') != std::string_view::npos) text = GroupDigits(text);
  if (negative) text.insert(0, 1, '-');

  if (text.size() > mask.size()) return "%" + text;
  return std::string(mask.size() - text.size(), ' ') + text;
}

}  // namespace kalvo
