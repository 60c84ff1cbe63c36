// PCBoard "@X" colour codes: "@X" + background digit + foreground digit,
// each digit one of "0123456789ABCDEF".
//
// The suite reads codes in two places, for different ends; the two
// readings stand here side by side so that a change to one is made
// knowing the other. The test table of these functions pins every code on
// which they disagree.
//
//                        case                 length        "@X00", "@XFF"
//   display file         capitals only, as    the first 4   0 on 0 and 15 on
//   (ReadColourCode,     PCBoard reads it     bytes of a    15: the viewer
//   kvview)                                   stream        saves / restores
//   colour file check    any case, upper-     exactly 4     both become
//   (CheckColourCode,    cased first, then    characters    "@X07"
//   kalvo30, kvcolors)   read as above
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalvo {

struct ColourPair {
  int foreground = 7;
  int background = 0;
};

/// "@X" + background + foreground as upper-case hexadecimal digits.
std::string ColourPairToCode(int foreground, int background);

/// The pair of a code that passed CheckColourCode.
ColourPair ColourCodeToPair(const std::string& code);

/// The pair of the code at the start of `text`, read as PCBoard reads a
/// display file: "@X" and two hexadecimal digits, all in capitals; what
/// follows the four characters is not looked at. No value when `text`
/// does not begin with a code, so its bytes are shown as text.
std::optional<ColourPair> ReadColourCode(std::string_view text);

/// Upper-cases the code, turns "00" and "FF" into "07", and tells whether
/// it is a valid code: ReadColourCode reads it, and it is four characters
/// in all. The rewrite stays in `code` even when invalid; the caller then
/// stores "@X07".
bool CheckColourCode(std::string& code);

inline const std::string kFallbackColourCode = "@X07";

}  // namespace kalvo
