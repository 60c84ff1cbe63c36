// The tests the programs run on each line of a DIR file: which lines are
// file entries (the generator's fast test against its rule written out
// plainly), which are filespec lines, the size field and the counts of a
// scan, and how two stamps compare.
#include <cmath>
#include <cstdint>
#include <string>

#include "common/dir_line_rules.h"
#include "common/number_mask.h"
#include "fuzz_support.h"
#include "common/dir_entry.h"

namespace {

using kalvo::fuzz::Check;

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The generator's entry rule as its comment gives it.
bool PlainIsFileEntry(std::string_view line) {
  if (line.size() < 21) return false;
  if (kalvo::dir_line_detail::kScanEntryStart.find(line[0]) == std::string_view::npos) return false;
  if (!IsDigit(line[20])) return false;
  return !line.starts_with("@X") && !line.starts_with("%KLV");
}

// The common size field: columns 13 to 21 blanks, then at least one digit
// up to column 21.
bool PlainSizeField(std::string_view line, std::uint64_t* size) {
  if (line.size() < 21) return false;
  std::string_view field = line.substr(12, 9);
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i == field.size()) return false;
  *size = 0;
  for (; i < field.size(); ++i) {
    if (!IsDigit(field[i])) return false;
    *size = *size * 10 + static_cast<std::uint64_t>(field[i] - '0');
  }
  return true;
}

void CheckLine(std::string_view line, kalvo::EntryTotals* totals) {
  Check(kalvo::IsFileEntry(line) == PlainIsFileEntry(line), "IsFileEntry differs from its rule");
  kalvo::IsFileEntryLine(line);
  kalvo::IsFilespecLineAnyCase(line);
  kalvo::IsFilespecLine(line);
  std::uint64_t fast = 0;
  std::uint64_t plain = 0;
  bool fast_found = kalvo::PlainEntrySize(line, &fast);
  bool plain_found = PlainSizeField(line, &plain);
  Check(fast_found == plain_found, "PlainEntrySize takes another form than blanks then digits");
  if (fast_found) Check(fast == plain, "PlainEntrySize reads another value");
  if (line.size() >= 21) {
    double size = kalvo::EntrySize(line);
    if (fast_found) Check(size == static_cast<double>(plain), "EntrySize differs");
    if (kalvo::IsFileEntry(line)) totals->Add(line.substr(0, 21));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  std::vector<std::string_view> lines = kalvo::fuzz::SplitLines(kalvo::fuzz::AsText(data, size));
  kalvo::EntryTotals totals;
  for (std::string_view line : lines) CheckLine(line, &totals);
  Check(totals.files() >= 0, "a negative file count");
  // The counts as the menu shows them.
  kalvo::FormatMask(totals.files(), kalvo::kMask7);
  kalvo::FormatMask(totals.bytes(), kalvo::kMask13);
  // Stamps: never both newer than the other.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    bool forward = kalvo::StampIsNewer(lines[i - 1], lines[i]);
    bool backward = kalvo::StampIsNewer(lines[i], lines[i - 1]);
    Check(!(forward && backward), "two stamps each newer than the other");
  }
  return 0;
}
