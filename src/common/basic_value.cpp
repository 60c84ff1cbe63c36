#include "common/basic_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kalvo {

namespace {
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
}  // namespace

double BasicValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // Whole digits are summed exactly, which is the common case (file sizes).
  double value = 0;
  bool digits = false;
  while (i < text.size() && IsDigit(text[i])) {
    value = value * 10 + (text[i] - '0');
    digits = true;
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < text.size() && IsDigit(text[i])) {
      value += (text[i] - '0') * scale;
      scale /= 10;
      digits = true;
      ++i;
    }
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    bool exp_negative = false;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) {
      exp_negative = text[j] == '-';
      ++j;
    }
    if (j < text.size() && IsDigit(text[j])) {
      int exponent = 0;
      while (j < text.size() && IsDigit(text[j])) {
        if (exponent < 1000) exponent = exponent * 10 + (text[j] - '0');
        ++j;
      }
      value *= std::pow(10.0, exp_negative ? -exponent : exponent);
    }
  }
  // An exponent too large makes an infinity, or with no digits but zeros
  // not a number at all; neither is a count, and neither may reach a
  // conversion to a whole number.
  if (!std::isfinite(value)) return 0;
  return negative ? -value : value;
}

std::string WholeNumberText(double value) {
  if (!std::isfinite(value)) return "0";
  double rounded = std::round(value);
  if (std::fabs(rounded) < 1e18) {
    // Every count of a board, written without a floating-point format.
    char digits[24];
    long long whole = static_cast<long long>(rounded);
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, whole).ptr);
  }
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
  std::string text(buffer);
  return text == "-0" ? "0" : text;
}

}  // namespace kalvo
