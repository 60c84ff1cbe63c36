/*
 * Makes the names of the site's files and recognises them again. Pages are built from a prefix and
 * a padded number, with a part suffix from the second part on, and IsSitePageName takes such a
 * name apart by the same rules. The making and the recognising functions must be changed together,
 * or the site would no longer know its own pages.
 */
#include "site/site_names.h"

#include <cstdio>

namespace kalvo::site {

namespace {

// Four digits are the least, not the most: 7 gives "0007" and 12345 stays "12345".
// TakePrefixAndDigits therefore accepts longer runs.
std::string Padded(std::string_view prefix, long long number) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%04lld", number);
  return std::string(prefix) + digits;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// `text` begins with `prefix` and at least four digits; the rest of it
/// after them is returned in `*rest`.
bool TakePrefixAndDigits(std::string_view text, std::string_view prefix, std::string_view* rest) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  std::size_t digits = 0;
  while (digits < text.size() && IsDigit(text[digits])) ++digits;
  if (digits < 4) return false;
  *rest = text.substr(digits);
  return true;
}

/// "" or "-" and a number from 2 on, as DirectoryPage adds it.
bool IsPartSuffix(std::string_view text) {
  if (text.empty()) return true;
  // Only what DirectoryPage can add passes: "-2" and "-10" do, while "-", "-02" and "-1" do not,
  // as the first part has no suffix.
  if (text.size() < 2 || text[0] != '-' || text[1] == '0' || (text[1] == '1' && text.size() == 2)) {
    return false;
  }
  for (char c : text.substr(1)) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

}  // namespace

std::string ConferenceFolder(int conference) { return Padded("conf", conference); }

std::string ConferencePage(int conference) { return ConferenceFolder(conference) + ".html"; }

// A number that is out of range or not free falls back to the ordinal. The prefixes differ, so
// dir0012 and rec0012 can stand side by side.
std::string DirectoryKey(int number, bool number_is_free, int ordinal) {
  if (number >= 1 && number <= 9999 && number_is_free) return Padded("dir", number);
  return Padded("rec", ordinal);
}

// Conference 3, key "dir0012" and part 2 give "conf0003/dir0012-2.html"; part 1 gives the name
// without "-1".
std::string DirectoryPage(int conference, std::string_view key, int part) {
  std::string page = ConferenceFolder(conference) + "/" + std::string(key);
  if (part > 1) page += "-" + std::to_string(part);
  return page + ".html";
}

std::string EntryAnchor(std::string_view file_name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string anchor;
  for (char c : file_name) {
    // Unsigned, because a CP437 byte above 127 could be negative as a char and would then index
    // before kHex.
    const unsigned char byte = static_cast<unsigned char>(c);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) || c == '.' || c == '_' ||
        c == '-') {
      anchor += c;
    } else {
      // A blank becomes "%20". The percent sign is encoded as well, as "%25", so two different
      // names cannot end in the same anchor.
      anchor += '%';
      anchor += kHex[byte >> 4];
      anchor += kHex[byte & 15];
    }
  }
  return anchor;
}

bool IsConferenceFolder(std::string_view name) {
  std::string_view rest;
  return TakePrefixAndDigits(name, "conf", &rest) && rest.empty();
}

bool IsSitePageName(std::string_view relative) {
  if (relative == kIndexPage || relative == kNewPage || relative == kFilesJson) return true;
  if (!relative.ends_with(".html")) return false;
  relative.remove_suffix(5);
  const std::size_t slash = relative.find('/');
  if (slash == std::string_view::npos) return IsConferenceFolder(relative);
  if (!IsConferenceFolder(relative.substr(0, slash))) return false;
  const std::string_view page = relative.substr(slash + 1);
  std::string_view rest;
  // The rest must be a part suffix, which also rules out a second slash and so deeper paths.
  if (!TakePrefixAndDigits(page, "dir", &rest) && !TakePrefixAndDigits(page, "rec", &rest)) {
    return false;
  }
  return IsPartSuffix(rest);
}

std::string TemporaryPageName(long long serial) {
  return ".kvsite-" + std::to_string(serial) + ".tmp";
}

bool IsTemporaryPageName(std::string_view name) {
  if (!name.starts_with(".kvsite-") || !name.ends_with(".tmp")) return false;
  // 8 is the length of the prefix and 12 that of prefix and ending together: ".kvsite-17.tmp"
  // leaves "17".
  name = name.substr(8, name.size() - 12);
  if (name.empty()) return false;
  for (char c : name) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

}  // namespace kalvo::site
