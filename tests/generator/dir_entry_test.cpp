// The sizes DIR file entries give, and how stamps compare.
#include "common/dir_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kalvo {
namespace {

TEST(DirEntryTest, SizeComesFromColumns13To21) {
  EXPECT_EQ(EntrySize("BIG.ARJ       1234567  01-02-94"), 1234567);
  struct Case {
    const char* field;  // columns 13 to 21
    double size;
  } cases[] = {
      {"        7", 7},
      {"123456789", 123456789},
      {"   000042", 42},
      {"  12 3456", 12},
      {"  12X3456", 12},
      {"1        ", 1},
      {"   -1E3 1", -1000},
      {"    1.5E2", 150},
      {"       \xB3"
       "9",
       0},
      {"\x01"
       "12345678",
       0},
      {"  9999999", 9999999},
      {"0E9999999", 0},  // no number: 0 times an infinite power of ten
      {"1E9999999", 0},  // beyond what a double holds
      {":        ", 0},
  };
  for (const Case& c : cases) {
    std::string line = std::string("FILE    .ZIP") + c.field + "  01-02-94";
    EXPECT_EQ(EntrySize(line), c.size) << c.field;
  }
  EXPECT_EQ(EntrySize("%C:\\PCB\\HEADERS\\KLV0005.001"), 0);
  EXPECT_EQ(EntrySize("A.TXT       999999999999"), 999999999);
}

// EntryTotals against the plain loop it stands for: a double sum of the
// sizes in file order, and a count that an entry of size 0 takes back
// while nothing has been summed.
TEST(EntryTotalsTest, GivesTheCountsOfADoubleSumInFileOrder) {
  struct Case {
    const char* name;
    std::vector<const char*> fields;  // columns 13 to 21 of the entries
  };
  const Case cases[] = {
      {"whole sizes", {"     1200", "        0", "123456789", "      345"}},
      {"filespec line then entries", {"        0", "        0", "       17", "        0"}},
      {"negative whole size back to zero", {"       50", "      -50", "        0", "        3"}},
      {"fraction turns to doubles",
       {"       10", "      0.3", "      0.1", "  1234567", "        1"}},
      {"fraction summed away", {"      0.5", "     -0.5", "        0", "        2"}},
      {"huge exponent", {"      1E3", "    1E300", "      7.5", "        1"}},
  };
  for (const Case& c : cases) {
    EntryTotals totals;
    double files = 0;
    double bytes = 0;
    for (const char* field : c.fields) {
      std::string line = std::string("FILE    .ZIP") + field + "  01-02-94";
      totals.Add(line);
      bytes += EntrySize(line);
      files += 1;
      if (bytes == 0) files = 0;
      EXPECT_EQ(totals.files(), files) << c.name << " at " << field;
      EXPECT_EQ(totals.bytes(), bytes) << c.name << " at " << field;
    }
  }
}

TEST(StampTest, ComparesWithTheCentury) {
  struct Case {
    std::string current, stored;
    bool newer;
  };
  const Case cases[] = {
      {"940305140732", "000000000000", true},
      {"000000000000", "940305140732", false},
      {"00000000000000", "000000000000", true},   // no date: scanned once
      {"00000000000000", "940305140732", false},  // below every real stamp
      {"940305140732", "00000000000000", true},
      {"010101000000", "991231235958", true},  // 2001 after 1999
      {"991231235958", "010101000000", false},
      {"940305140734", "940305140732", true},
      {"940305140732", "940305140732", false},
      {"791231235958", "800101000000", true},  // 2079 after 1980
      {"9403", "000000000000", true},          // not a stamp: compared as text
      {"", "940305140732", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StampIsNewer(c.current, c.stored), c.newer) << c.current << " vs " << c.stored;
  }
}

}  // namespace
}  // namespace kalvo
