// Numbers as the configuration and DIR files carry them: decimal text that
// may have blanks in front, read up to the first character that cannot
// continue a number, and whole numbers written back without blanks.
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

/// The numeric value of a text: leading blanks skipped, an optional sign,
/// digits, a decimal point and an exponent; no digits give 0. A value
/// beyond what a double holds (1E9999) gives 0 too, like a text that is no
/// number, and so does 0E9999: the result is always a finite number.
double BasicValue(std::string_view text);

/// A count as the configuration file stores it: rounded to a whole number,
/// decimal, no blanks or separators.
std::string WholeNumberText(double value);

}  // namespace kalvo
