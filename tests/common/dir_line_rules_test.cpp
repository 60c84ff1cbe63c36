// Which DIR file lines each program takes for a file entry and for a
// filespec line. The rows where the columns differ are the ones the
// programs disagree on by design.
#include "common/dir_line_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace kalvo {
namespace {

/// `first` + blanks up to column 20 + `rest` from column 21 on.
std::string Line(const std::string& first, const std::string& rest) {
  std::string line = first;
  line.resize(20, ' ');
  return line + rest;
}

struct LineCase {
  std::string line;
  bool scan_entry;         // IsFileEntry (generator)
  bool insert_entry;       // IsFileEntryLine (inserter)
  bool bare_filespec;      // IsBareFilespecLine (generator)
  bool any_case_filespec;  // IsFilespecLineAnyCase (inserter)
  bool capitals_filespec;  // IsFilespecLine (list builder)
};

TEST(DirLineRulesTest, EachProgramDecidesEveryLineAsItMust) {
  const LineCase cases[] = {
      // Entries and non-entries all agree on.
      {Line("GAMES.ZIP", "4  06-12-94  A game"), true, true, false, false, false},
      {Line("GAMES.ZIP", "4"), true, true, false, false, false},                       // exactly 21
      {Line("GAMES.ZIP", "").substr(0, 19) + "4", false, false, false, false, false},  // 20
      {Line("GAMES.ZIP", "K  06-12-94"), false, false, false, false, false},
      {"GAMES.ZIP       1234X  01-02-94", false, false, false, false, false},
      {Line("GAMES OF THE MONTH", " AND MORE"), false, false, false, false, false},
      {Line("9LIVES.ZIP", "0"), true, true, false, false, false},
      {Line("(C).TXT", "0"), true, true, false, false, false},
      {Line("{X}", "1"), true, true, false, false, false},
      {Line("!@#$%^&", "2"), true, true, false, false, false},
      {Line("/~_", "3"), true, true, false, false, false},
      {Line("games.zip", "4"), false, false, false, false, false},
      {Line(" GAMES", "4"), false, false, false, false, false},
      {"                               | Uploaded by: Sysop", false, false, false, false, false},
      {Line("*.ZIP", "4"), false, false, false, false, false},
      {Line("\x80X", "4"), false, false, false, false, false},
      {Line("\x8EGAMES.ZIP", "5"), false, false, false, false, false},
      {Line("@X0F", "4"), false, false, false, false, false},  // a colour line
      {Line("@x0F", "4"), true, true, false, false, false},    // lower-case x is not
      {Line("@Y0E", "4"), true, true, false, false, false},
      {Line("%NEWS", "7 lines"), true, true, false, false, false},
      {Line("GAMES\\KLV", "4"), true, true, false, false, false},  // "%" must be first
      {"", false, false, false, false, false},
      // A filespec line with an empty header path: all see a filespec line.
      {Line("%KLV0012.001", "1234"), false, false, true, true, true},
      {"%KLV0012.001", false, false, true, true, true},
      // A line of dashes: only the generator's scan counts it.
      {Line("-----", "4"), true, false, false, false, false},
      // A filespec line with a header path, column 21 a digit: the scan
      // counts it (its size gives 0), the inserter drops it.
      {"%C:\\PCB\\HEADERS\\KLV0005.001", true, false, false, true, true},
      {Line("%D:\\HDRS\\KLV0005", "1"), true, false, false, true, true},
      // In lower case: only the inserter knows it for a filespec line.
      {Line("%d:\\hdrs\\klv0005", "1"), true, false, false, true, false},
      {Line("%klv0012.001", "1234"), true, false, false, true, false},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE("[" + c.line + "]");
    EXPECT_EQ(IsFileEntry(c.line), c.scan_entry);
    EXPECT_EQ(IsFileEntryLine(c.line), c.insert_entry);
    EXPECT_EQ(IsBareFilespecLine(c.line), c.bare_filespec);
    EXPECT_EQ(IsFilespecLineAnyCase(c.line), c.any_case_filespec);
    EXPECT_EQ(IsFilespecLine(c.line), c.capitals_filespec);
  }
}

}  // namespace
}  // namespace kalvo
