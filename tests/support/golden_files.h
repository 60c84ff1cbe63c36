// Expected files stored byte for byte under a test folder's golden/ (CP437
// bytes, CR LF line ends, @X codes), and a comparison that names the first
// place where a file differs instead of printing two whole files. Golden
// files are written from the layouts, not by running the program, so a
// fault in the program cannot slip into them; a changed layout means
// editing them. A test folder that has them sets KALVO_GOLDEN_DIR to its
// golden/ folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace kalvo::testing {

/// The bytes of golden/<name>; a missing golden file fails the test.
inline std::string Golden(const std::string& name) {
  const std::string path = std::string(KALVO_GOLDEN_DIR) + "/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "no golden file " << path;
    return "";
  }
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

/// `text` with every `from` replaced by `to`; for a golden file that stands
/// for a run whose output differs from it only in its colour codes.
inline std::string Swapped(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

/// One line of a file, control and CP437 bytes written as escapes, so a
/// missing CR or a wrong box character shows in the failure message.
inline std::string Printable(const std::string& line) {
  std::string out;
  for (unsigned char ch : line) {
    if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch < 0x20 || ch >= 0x7F || ch == '\\') {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", ch);
      out += hex;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

/// Compares two files' bytes; on a difference the message gives the first
/// differing offset with its line and column, and that line from each side.
inline ::testing::AssertionResult SameBytes(const std::string& actual,
                                            const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  const std::size_t common = std::min(actual.size(), expected.size());
  const std::size_t at =
      std::mismatch(actual.begin(), actual.begin() + common, expected.begin()).first -
      actual.begin();
  const std::size_t line_start = at == 0 ? 0 : expected.rfind('\n', at - 1) + 1;
  const auto line_of = [line_start](const std::string& text) {
    if (line_start >= text.size()) return std::string("<end of file>");
    const std::size_t end = text.find('\n', line_start);
    return Printable(
        text.substr(line_start, end == std::string::npos ? end : end + 1 - line_start));
  };
  const long line_number = std::count(expected.begin(), expected.begin() + line_start, '\n') + 1;
  return ::testing::AssertionFailure()
         << "files differ at byte " << at << " (line " << line_number << ", column "
         << at - line_start + 1 << "), " << actual.size() << " bytes against " << expected.size()
         << " expected\n  actual:   " << line_of(actual) << "\n  expected: " << line_of(expected);
}

}  // namespace kalvo::testing
