#include "listbuild/list_settings.h"

#include <charconv>
#include <cmath>

#include "common/text_helpers.h"

namespace kalvo {

namespace {

constexpr std::size_t kKeyLength = 8;

// A number as the settings file holds it: blanks, tabs and line feeds are
// ignored wherever they stand; the number is the longest prefix of sign, digits, a decimal point
// and an exponent (E or D); anything else ends it.
double NumberValue(std::string_view text) {
  std::string packed;
  for (char ch : text) {
    if (ch != ' ' && ch != '\t' && ch != '\n') packed.push_back(ch);
  }
  std::size_t i = 0;
  bool negative = false;
  if (i < packed.size() && (packed[i] == '+' || packed[i] == '-')) {
    negative = packed[i] == '-';
    ++i;
  }
  std::string number;
  bool digits = false;
  while (i < packed.size() && packed[i] >= '0' && packed[i] <= '9') {
    number.push_back(packed[i++]);
    digits = true;
  }
  if (i < packed.size() && packed[i] == '.') {
    number.push_back(packed[i++]);
    while (i < packed.size() && packed[i] >= '0' && packed[i] <= '9') {
      number.push_back(packed[i++]);
      digits = true;
    }
  }
  if (!digits) return 0;
  if (i < packed.size() &&
      (packed[i] == 'E' || packed[i] == 'e' || packed[i] == 'D' || packed[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < packed.size() && (packed[j] == '+' || packed[j] == '-'))
      exponent.push_back(packed[j++]);
    bool exponent_digits = false;
    while (j < packed.size() && packed[j] >= '0' && packed[j] <= '9') {
      exponent.push_back(packed[j++]);
      exponent_digits = true;
    }
    if (exponent_digits) number += exponent;
  }
  double value = 0;
  auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) value = HUGE_VAL;
  return negative ? -value : value;
}

}  // namespace

bool IsNoValue(std::string_view value) {
  return !value.empty() && (value[0] == 'N' || value[0] == 'n');
}

int ReadPageLength(std::string_view value) {
  double number = NumberValue(value);
  // Only a value in range is converted; not a number counts as none.
  if (std::isnan(number)) return 0;
  if (number >= 32767) return 32767;
  if (number <= -32768) return -32768;
  // Halves go to the even neighbour, as nearbyint does by default.
  return static_cast<int>(std::nearbyint(number));
}

bool ApplySettingsLine(std::string_view line, ListSettings* settings) {
  if (line.size() < kKeyLength) return false;
  const std::string key = UpperAscii(line.substr(0, kKeyLength));
  const std::string_view value = line.substr(kKeyLength);
  if (key == "HEADERS=") {
    // A yes/no key once switched off stays off.
    if (IsNoValue(value)) settings->headers = false;
  } else if (key == "UPBYREC=") {
    if (IsNoValue(value)) settings->uploaded_by = false;
  } else if (key == "REMOVE|=") {
    if (IsNoValue(value)) settings->remove_bar = false;
  } else if (key == "BBSNAME=") {
    settings->bbs_name = std::string(value.substr(0, kMaxBbsNameLength));
  } else if (key == "PAGEBRK=") {
    settings->page_length = ReadPageLength(value);
  } else if (key == "TOPFILE=") {
    settings->top_file = std::string(value);
  } else if (key == "BOTFILE=") {
    settings->bottom_file = std::string(value);
  } else if (key == "OUTFILE=") {
    settings->out_file = std::string(value);
  } else {
    return false;
  }
  return true;
}

}  // namespace kalvo
