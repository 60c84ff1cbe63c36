/*
 * Checks, compares and matches 8.3 names, folding only the ASCII letters a to z. Matching first
 * validates the name, then lays pattern and name out as 11 upper-case characters each and compares
 * them position by position, so no backtracking is needed for a star.
 */
#include "platform/dos/wildcard.h"

#include <array>
#include <cstring>

namespace kalvo {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool ValidNameChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u < 0x21 || u == 0x7F) return false;
  // The dot in this set rejects a second dot, since callers split at the first one only: "A.B.C"
  // gives the extension "B.C", short enough but refused here.
  return std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

// The 11-character directory-entry form: base padded to 8, extension to 3.
using Template = std::array<char, 11>;

Template Layout(std::string_view name, bool expand_star) {
  Template t;
  t.fill(' ');
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  auto fill = [&](std::string_view part, std::size_t start, std::size_t width) {
    for (std::size_t i = 0; i < width && i < part.size(); ++i) {
      if (expand_star && part[i] == '*') {
        for (std::size_t j = i; j < width; ++j) t[start + j] = '?';
        return;
      }
      t[start + i] = Upper(part[i]);
    }
  };
  fill(base, 0, 8);
  fill(ext, 8, 3);
  return t;
}

}  // namespace

bool IsDosName83(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8) return false;
  if (dot != std::string_view::npos && (ext.empty() || ext.size() > 3)) return false;
  for (char c : base)
    if (!ValidNameChar(c)) return false;
  for (char c : ext)
    if (!ValidNameChar(c)) return false;
  return true;
}

bool MatchDosWildcard(std::string_view pattern, std::string_view name) {
  // Must come before Layout, which would cut an overlong name to 8 + 3 and let it match.
  if (!IsDosName83(name)) return false;
  Template p = Layout(pattern, true);
  Template n = Layout(name, false);
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] != '?' && p[i] != n[i]) return false;
  }
  return true;
}

std::string DosUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

bool DosNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

}  // namespace kalvo
