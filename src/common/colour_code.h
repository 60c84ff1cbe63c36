// PCBoard "@X" colour codes: "@X" + background digit + foreground digit.
#pragma once

#include <string>

namespace kalvo {

/// "@X" + background + foreground as upper-case hexadecimal digits.
std::string ColourPairToCode(int foreground, int background);

struct ColourPair {
  int foreground = 7;
  int background = 0;
};

/// The pair of a code that passed CheckColourCode.
ColourPair ColourCodeToPair(const std::string& code);

/// Upper-cases the code, turns "00" and "FF" into "07", and tells whether
/// it is a valid code: "@X" and two hexadecimal digits, four characters in
/// all. The rewrite stays in `code` even when invalid; the caller then
/// stores "@X07".
bool CheckColourCode(std::string& code);

inline const std::string kFallbackColourCode = "@X07";

}  // namespace kalvo
