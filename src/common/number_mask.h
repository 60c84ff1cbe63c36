// The number masks of the generator: "###", "###,###", "#,###,###,###".
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

/// Formats `value` with a mask of "#" and "," characters: rounded to a
/// whole number, right-aligned with blanks, commas between groups of three
/// digits (a comma position before the first digit becomes a blank). A
/// value wider than the mask is written in full, with its commas when the
/// mask has them, preceded by "%". A negative value's minus sign stands
/// right before the first digit and takes one position ("###": -5 is
/// " -5", -100 is "%-100"); a value that rounds to 0 has no sign. Halves
/// round away from zero.
std::string FormatMask(double value, std::string_view mask);
/// Appends what FormatMask gives to `out`, for a line built in one buffer.
void AppendMask(std::string& out, double value, std::string_view mask);

inline constexpr std::string_view kMask3 = "###";
inline constexpr std::string_view kMask7 = "###,###";
inline constexpr std::string_view kMask13 = "#,###,###,###";

}  // namespace kalvo
