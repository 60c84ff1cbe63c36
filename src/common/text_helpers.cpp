#include "common/text_helpers.h"

#include <string>

namespace kalvo {

namespace {

/// The last `count` characters of the decimal text of `value`, or the whole
/// text when it is shorter (a negative number from a damaged file must not
/// end the program).
std::string LastDigits(long long value, std::size_t count) {
  std::string text = std::to_string(value);
  return text.size() > count ? text.substr(text.size() - count) : text;
}

}  // namespace

std::string ConferenceText(int conference) { return LastDigits(10000LL + conference, 4); }

std::string DirectoryText(int directory) { return LastDigits(1000LL + directory, 3); }

std::string StampText(const DosStamp& stamp) {
  // Two digits for each field; every field is below 100.
  const int fields[] = {stamp.year() % 100, stamp.month(),  stamp.day(),
                        stamp.hour(),       stamp.minute(), stamp.second()};
  std::string text(12, '0');
  for (int i = 0; i < 6; ++i) {
    text[2 * i] = static_cast<char>('0' + fields[i] / 10);
    text[2 * i + 1] = static_cast<char>('0' + fields[i] % 10);
  }
  return text;
}

std::string ConsoleNumber(long long value) {
  std::string digits = std::to_string(value);
  return (value >= 0 ? " " : "") + digits + " ";
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  }
  return upper;
}

std::string_view TrimLeft(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view TrimRight(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string FitWidth(std::string_view text, std::size_t width) {
  std::string fitted(text.substr(0, width));
  fitted.resize(width, ' ');
  return fitted;
}

std::string RightAligned(long long value, std::size_t width) {
  std::string text = std::to_string(value);
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace kalvo
