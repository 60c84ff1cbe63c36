/*
 * Checks DOS file name matching from the bare pattern rule up to searches of a real folder. The
 * first test gives pattern and name pairs straight to the matcher, and the second packs Unix times
 * into DOS stamps under a fixed time zone. The fixture tests then put host files in a temporary
 * folder and look them up through the file layer, where matching, name order, error codes and
 * stamps come together.
 */
#include "platform/dos/wildcard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dos/dos_files.h"
#include "scoped_time_zone.h"
#include "support/temp_folder.h"

namespace kalvo {
namespace {

TEST(WildcardTest, DosMatchingOn83Names) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // A "?" may go unfilled only where its part of the name has run out. In "?B.TXT" against "B.TXT"
  // it takes the B, so the pattern's own B finds nothing left.
  const Case cases[] = {
      {"CONF????.CFG", "CONF0012.CFG", true},
      {"CONF????.CFG", "CONF1.CFG", true},  // "?" matches nothing at the end of its part
      {"CONF????.CFG", "CONF.CFG", true},
      {"CONF????.CFG", "conf0012.cfg", true},
      {"CONF????.CFG", "CONF12345.CFG", false},  // not an 8.3 name
      {"CONF????.CFG", "CONF0012.CFGX", false},
      {"CONF????.CFG", "CONF0012.CF", false},
      {"CONF????.CFG", "CONF0012", false},
      {"CONF????.CFG", "XCONF001.CFG", false},
      {"Conf???.CFG", "CONF001.CFG", true},
      {"Conf???.CFG", "conf12.cfg", true},
      {"Conf???.CFG", "CONF0012.CFG", false},
      {"KLV???.*", "KLV0012.001", false},  // base of 7 characters
      {"KLV???.*", "KLV012.001", true},
      {"KLV???.*", "klv1", true},
      {"KLV???.*", "KLV1.X", true},
      {"KLV?????.*", "KLV0012.001", true},
      {"*.*", "ANY.TXT", true},
      {"*.*", "NOEXT", true},
      {"*", "NOEXT", true},
      {"*", "ANY.TXT", false},  // no dot: names without an extension only
      {"*.", "NOEXT", true},
      {"A*.TXT", "ABCDEFGH.TXT", true},
      {"A*B.TXT", "AXYZ.TXT", true},  // "*" fills the rest of its part
      {"?.TXT", "AB.TXT", false},
      {"?B.TXT", "B.TXT", false},
      {"*.*", "two.dots.txt", false},
      {"*.*", ".hidden", false},
      {"*.*", "with space", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchDosWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(DosStampTest, PacksLocalDateAndTime) {
  ScopedTimeZone utc("UTC0");
  // 2026-12-22 16:38:31 UTC.
  DosStamp s = DosStampFromUnix(1797957511);
  EXPECT_EQ(s.year(), 2026);
  EXPECT_EQ(s.month(), 12);
  EXPECT_EQ(s.day(), 22);
  EXPECT_EQ(s.hour(), 16);
  EXPECT_EQ(s.minute(), 38);
  EXPECT_EQ(s.second(), 30);  // two-second steps
  // The year counts from 1980, so the date is 46 * 512 + 12 * 32 + 22 = 23958. Seconds are stored
  // halved: 31 becomes 15, which reads back as 30.
  EXPECT_EQ(s.date, ((2026 - 1980) << 9) | (12 << 5) | 22);
  EXPECT_EQ(s.time, (16 << 11) | (38 << 5) | 15);

  // POSIX writes zones east of UTC with a minus sign, so this is two hours ahead. It is destroyed
  // before the outer zone object, so TZ goes back to UTC0 and then to its first value.
  ScopedTimeZone plus2("EET-2");
  s = DosStampFromUnix(1797957511);
  EXPECT_EQ(s.hour(), 18);  // local time, not UTC

  // Before 1980 a directory entry can only say 1-1-1980.
  s = DosStampFromUnix(0);
  EXPECT_EQ(s.year(), 1980);
  EXPECT_EQ(s.month(), 1);
  EXPECT_EQ(s.day(), 1);
}

class FindFilesTest : public ::testing::Test {
 protected:
  FindFilesTest() : files(dir.path()) {}

  std::vector<std::string> Names(const std::string& pattern, int* err = nullptr) {
    std::vector<DirEntry> found;
    int e = files.FindFiles(pattern, &found);
    if (err != nullptr) *err = e;
    std::vector<std::string> names;
    for (const DirEntry& entry : found) names.push_back(entry.name);
    return names;
  }

  // Must stay declared before the file layer, whose constructor takes this folder's path.
  TempFolder dir;
  DosFiles files;
};

TEST_F(FindFilesTest, MatchesFilesInUpperCasedNameOrder) {
  for (const char* name : {"CONF0012.CFG", "conf0003.cfg", "CONF1.CFG", "CONF12345.CFG",
                           "CONF0012.CFGX", "CONF0001.COL", "Conf0002.Cfg"})
    dir.Put(name, "x");
  ::mkdir((dir / "CONF0009.CFG").c_str(), 0755);  // a directory is never a match
  dir.Put("PCB/DIR.LST", "x");
  // Names compare as if upper-cased: 0002, 0003 and 0012 come before 1 because "0" sorts below "1"
  // at the fifth character. Plain byte order would put CONF0012.CFG first.
  EXPECT_EQ(Names("CONF????.CFG"), (std::vector<std::string>{"Conf0002.Cfg", "conf0003.cfg",
                                                             "CONF0012.CFG", "CONF1.CFG"}));
  EXPECT_EQ(Names("pcb\\*.*"), std::vector<std::string>{"DIR.LST"});
  EXPECT_EQ(Names(dir.path() + "/PCB/dir.lst"), std::vector<std::string>{"DIR.LST"});

  // Three failures stay distinct: a folder without a match, a missing folder, and a drive letter
  // this fixture never maps.
  int err = 0;
  EXPECT_TRUE(Names("KLV*.*", &err).empty());
  EXPECT_EQ(err, dos::kFileNotFound);
  Names("NODIR\\*.*", &err);
  EXPECT_EQ(err, dos::kPathNotFound);
  Names("Q:\\*.*", &err);
  EXPECT_EQ(err, dos::kDeviceUnavailable);
}

TEST_F(FindFilesTest, EntriesCarryAttributesSizeAndStamp) {
  ScopedTimeZone utc("UTC0");
  dir.Put("DIR1", "12345");
  dir.Put("DIR2", "");
  ::chmod((dir / "DIR2").c_str(), 0444);
  // Set after the file is written, since writing would move its time again.
  dir.Touch("DIR1", 1797957511);
  std::vector<DirEntry> found;
  ASSERT_EQ(files.FindFiles("DIR?", &found), 0);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].size, 5);
  EXPECT_EQ(found[0].attributes, attr::kArchive);
  EXPECT_EQ(found[0].stamp.date, DosStampFromUnix(1797957511).date);
  EXPECT_EQ(found[0].stamp.time, DosStampFromUnix(1797957511).time);
  EXPECT_EQ(found[1].size, 0);
  EXPECT_EQ(found[1].attributes, attr::kArchive | attr::kReadOnly);

  DirEntry one;
  ASSERT_EQ(files.Stat("dir1", &one), 0);
  EXPECT_EQ(one.name, "DIR1");
  EXPECT_EQ(one.size, 5);
  EXPECT_EQ(one.stamp.year(), 2026);
  EXPECT_EQ(one.stamp.hour(), 16);
}

}  // namespace
}  // namespace kalvo
