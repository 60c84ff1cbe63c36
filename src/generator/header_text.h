// The DIR header file of one directory: a box with the board name, the
// directory's number, description, counts and update time, and the column
// titles of the PCBoard listing below it.
#pragma once

#include <string>
#include <string_view>

#include "common/colour_file.h"
#include "platform/clock.h"

namespace kalvo {

/// "hh:mm am" / "hh:mm pm" on a 12-hour clock (00:05 am, 12:30 pm).
std::string ClockTime12(const DateTime& now);

/// The header text of a ";H" directive line: from its third character,
/// the first "@CLS@" turned into the codes that clear the caller's screen,
/// cut to 80 characters; empty for a bare ";H".
std::string HeaderTextFromDirective(std::string_view line);

/// What a header file holds for one directory.
struct HeaderFacts {
  std::string_view centred_name;  ///< the board name centred in 77
  int number = 0;
  std::string_view description;  ///< 35 characters
  double files = 0;
  double bytes = 0;
  DateTime now;
  std::string_view header_text;  ///< "" for none
};

/// The whole file, lines 0 (when there is a header text) to 9, CR LF
/// ended. Header files keep their box characters whatever the menu does.
std::string HeaderFileText(const ColourScheme& scheme, const HeaderFacts& facts);

}  // namespace kalvo
