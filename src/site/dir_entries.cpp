#include "site/dir_entries.h"

#include <cmath>

#include "common/basic_value.h"
#include "common/colour_code.h"
#include "common/dir_line_rules.h"
#include "common/text_helpers.h"

namespace kalvo::site {

LineKind EntryLines::Take(std::string_view line) {
  if (IsFileEntry(line)) {
    totals_.Add(line);
    // An entry the totals took back (of size 0, before any bytes: the
    // filespec line at the top among them) is a line like a heading.
    if (totals_.files() > 0) {
      in_entry_ = true;
      return LineKind::kEntry;
    }
  }
  if (in_entry_ && !line.empty() && line[0] == ' ') return LineKind::kContinuation;
  in_entry_ = false;
  return LineKind::kOther;
}

EntryFields ReadEntryFields(std::string_view line) {
  EntryFields fields;
  fields.name = std::string(TrimRight(TrimLeft(line.substr(0, 12))));
  const double size = BasicValue(line.substr(12, 9));
  // A size field out of any file's range still gives a number.
  fields.size = std::isfinite(size) && std::fabs(size) < 9e18 ? std::llround(size) : 0;
  fields.date = EntryDate(line);
  if (line.size() > 33) fields.description = std::string(TrimRight(line.substr(33)));
  return fields;
}

std::string ContinuationText(std::string_view line) {
  std::string_view text = TrimLeft(line);
  if (text.starts_with('|')) {
    text.remove_prefix(1);
    if (text.starts_with(' ')) text.remove_prefix(1);
  }
  return std::string(TrimRight(text));
}

std::string WithoutColourCodes(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t code = text.find('@', at);
    plain.append(text.substr(at, code - at));
    if (code == std::string_view::npos) break;
    if (ReadColourCode(text.substr(code))) {
      at = code + 4;
    } else {
      plain += '@';
      at = code + 1;
    }
  }
  return plain;
}

}  // namespace kalvo::site
