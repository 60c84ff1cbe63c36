#include "common/colour_code.h"

#include <string>

#include "common/text_helpers.h"

namespace kalvo {

namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

bool IsHexDigit(char ch) { return kHexDigits.find(ch) != std::string_view::npos; }

/// A digit's value; any other character gives its code minus 55, so that
/// "A" to "F" are 10 to 15.
int DigitValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  return static_cast<unsigned char>(ch) - 55;
}

}  // namespace

std::string ColourPairToCode(int foreground, int background) {
  std::string code = "@X";
  code += kHexDigits[background & 15];
  code += kHexDigits[foreground & 15];
  return code;
}

ColourPair ColourCodeToPair(const std::string& code) {
  if (code.size() < 4) return ColourPair{};
  return ColourPair{DigitValue(code[3]), DigitValue(code[2])};
}

std::optional<ColourPair> ReadColourCode(std::string_view text) {
  if (text.size() < 4 || text[0] != '@' || text[1] != 'X') return std::nullopt;
  if (!IsHexDigit(text[2]) || !IsHexDigit(text[3])) return std::nullopt;
  return ColourPair{DigitValue(text[3]), DigitValue(text[2])};
}

bool CheckColourCode(std::string& code) {
  code = UpperAscii(code);
  if (code.size() >= 4) {
    // Black on black and bright white on blinking white would make the
    // text invisible or unreadable: both become white on black.
    // The digits are set in place: a replace() here, inlined across the
    // program at link time, makes GCC 12 warn of an overflow it imagines.
    if (code.compare(2, 2, "00") == 0 || code.compare(2, 2, "FF") == 0) {
      code[2] = '0';
      code[3] = '7';
    }
  }
  return code.size() == 4 && ReadColourCode(code).has_value();
}

}  // namespace kalvo
