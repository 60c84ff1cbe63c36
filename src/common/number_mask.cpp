#include "common/number_mask.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace kalvo {

// The sign is written right before the first digit and takes a position of
// the mask, as the console's formatted print does: -5 in "###" is " -5",
// -100 no longer fits and is "%-100". A value that rounds to zero has no
// sign. The text is put together in place: the generator formats six
// numbers for every directory, and a string built piece by piece cost more
// than the directory's file work.
void AppendMask(std::string& out, double value, std::string_view mask) {
  double rounded = std::round(value);  // halves go away from zero
  bool negative = rounded < 0;
  double magnitude = std::fabs(rounded);
  char digits[400];
  std::size_t count = 0;
  if (magnitude < 1e18) {
    // Every count and byte total of a board: whole numbers, printed
    // without the cost of a floating-point format.
    count = static_cast<std::size_t>(
        std::to_chars(digits, digits + sizeof digits, static_cast<unsigned long long>(magnitude))
            .ptr -
        digits);
  } else {
    const int written = std::snprintf(digits, sizeof digits, "%.0f", magnitude);
    count = written < 0 ? 0 : std::min(static_cast<std::size_t>(written), sizeof digits - 1);
  }
  const bool grouped = mask.find(',') != std::string_view::npos;
  const std::size_t width = count + (grouped && count > 0 ? (count - 1) / 3 : 0) + negative;
  // The whole text in one buffer, appended at once.
  char text[640];
  std::size_t length = 0;
  if (width > mask.size()) {
    text[length++] = '%';
  } else {
    std::size_t pad = mask.size() - width;
    if (pad > 64) {
      out.append(pad, ' ');  // a mask wider than any of ours
      pad = 0;
    }
    std::memset(text, ' ', pad);
    length = pad;
  }
  if (negative) text[length++] = '-';
  if (!grouped) {
    std::memcpy(text + length, digits, count);
    length += count;
  } else {
    // A comma between every group of three digits, from the right.
    std::size_t first = count % 3 == 0 ? 3 : count % 3;
    if (first > count) first = count;
    std::memcpy(text + length, digits, first);
    length += first;
    for (std::size_t at = first; at < count; at += 3) {
      text[length++] = ',';
      std::memcpy(text + length, digits + at, 3);
      length += 3;
    }
  }
  out.append(text, length);
}

std::string FormatMask(double value, std::string_view mask) {
  std::string text;
  AppendMask(text, value, mask);
  return text;
}

}  // namespace kalvo
