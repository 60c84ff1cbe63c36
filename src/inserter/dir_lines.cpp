/*
 * Stateless text helpers: one lets SkipHeaderLines find where a DIR file's header ends, the other
 * cuts a path to its folder.
 */
#include "inserter/dir_lines.h"

#include "common/text_helpers.h"

namespace kalvo {

namespace {

constexpr std::string_view kEntryStart = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789(){}!@#$%^&/~_";

}  // namespace

bool IsFileEntryLine(std::string_view line) {
  if (line.empty()) return false;
  if (line[0] == '%' && UpperAscii(line).find("KLV") != std::string::npos) return false;
  // Must precede the read of line[20].
  if (line.size() < 21) return false;
  if (kEntryStart.find(line[0]) == std::string_view::npos) return false;
  if (line[20] < '0' || line[20] > '9') return false;
  // '@' is in kEntryStart, so a colour line with a digit as its 21st character gets this far.
  return !line.starts_with("@X");
}

std::string DirectoryPart(std::string_view path) {
  std::size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace kalvo
