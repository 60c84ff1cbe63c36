// The settings section of the list builder's configuration file: eight
// keys of eight characters in column 1, each followed by its value.
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

/// What the settings lines of one configuration file ask for.
struct ListSettings {
  bool headers = true;      ///< "HEADERS=": copy the DIR header files in
  bool uploaded_by = true;  ///< "UPBYREC=": keep lines holding "Uploaded by"
  bool remove_bar = true;   ///< "REMOVE|=": blank a "|" in column 32
  std::string bbs_name;     ///< "BBSNAME=": at most 70 characters
  int page_length = 0;      ///< "PAGEBRK=": 0 means no page breaks
  std::string top_file;     ///< "TOPFILE=": empty for none
  std::string bottom_file;  ///< "BOTFILE=": empty for none
  std::string out_file;     ///< "OUTFILE=": required
};

/// The longest name the page headings carry.
inline constexpr std::size_t kMaxBbsNameLength = 70;

/// Applies `line` when it is a settings line (its first eight characters,
/// upper-cased, are one of the keys) and returns true; returns false for
/// any other line, which ends the settings section.
bool ApplySettingsLine(std::string_view line, ListSettings* settings);

/// A yes/no value means no when its first character is "N" or "n".
bool IsNoValue(std::string_view value);

/// Reads a page length: the number at the start of the text (sign, digits,
/// decimal point, exponent; blanks anywhere ignored), rounded to a 16-bit
/// whole number with halves going to the even one; text that is no number
/// gives 0. A value outside the 16-bit range is held at its nearest end
/// instead of failing.
int ReadPageLength(std::string_view value);

}  // namespace kalvo
