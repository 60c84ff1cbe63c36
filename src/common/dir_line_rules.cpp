/*
 * Tells file entries from other lines by their first character and column 21, after ruling out
 * filespec lines.
 */
#include "common/dir_line_rules.h"

#include "common/text_helpers.h"

namespace kalvo {

bool IsFilespecLineAnyCase(std::string_view line) {
  return !line.empty() && line[0] == '%' && UpperAscii(line).find("KLV") != std::string::npos;
}

bool IsFileEntryLine(std::string_view line) {
  if (IsFilespecLineAnyCase(line)) return false;
  // This also covers the reads of line[0] and line[20] below.
  if (line.size() < 21) return false;
  if (dir_line_detail::kInsertEntryStart.find(line[0]) == std::string_view::npos) return false;
  if (line[20] < '0' || line[20] > '9') return false;
  return !line.starts_with("@X");
}

}  // namespace kalvo
