// Directory records of the configuration file: how they are split and how
// they are written back.
#include <gtest/gtest.h>

#include "common/basic_value.h"
#include "common/directory_record.h"

namespace kalvo {
namespace {

TEST(DirectoryRecordTest, SplitsSixFieldsAndWritesThemBackNormalised) {
  struct Case {
    std::string line;
    int number;
    std::string dir_file, stamp;
    double files, bytes;
    std::string description;
    std::string written_back;
  };
  const std::string pad30(30, ' ');
  const Case cases[] = {
      {"3,D:\\PCB\\DIR3,000000000000,0,0,Games", 3, "D:\\PCB\\DIR3", "000000000000", 0, 0, "Games",
       "3,D:\\PCB\\DIR3,000000000000,0,0,Games" + pad30},
      // Empty number, counts with leading zeros and an empty count.
      {",X,1,007,,a, b, c", 0, "X", "1", 7, 0, "a, b, c",
       "0,X,1,7,0,a, b, c" + std::string(28, ' ')},
      // A long description keeps its first 35 characters.
      {"12, P ,s, 12 ,3e3," + std::string(50, 'd'), 12, " P ", "s", 12, 3000, std::string(35, 'd'),
       "12, P ,s,12,3000," + std::string(35, 'd')},
      // Counts beyond 32 bits stay exact.
      {"7,F,9,123456789012,98765432109876,\x84\x94", 7, "F", "9", 123456789012.0, 98765432109876.0,
       "\x84\x94", "7,F,9,123456789012,98765432109876,\x84\x94" + std::string(33, ' ')},
      // Numbers no double holds, or none at all (0 times an infinite power
      // of ten), read as 0; a finite number beyond any directory is kept in
      // range.
      {"0E9999,D,1,0E9999,1E9999,x", 0, "D", "1", 0, 0, "x", "0,D,1,0,0,x" + std::string(34, ' ')},
      {"-1E9999,D,1,-0e99999,1D400,x", 0, "D", "1", 0, 0, "x",
       "0,D,1,0,0,x" + std::string(34, ' ')},
      {"99999999999,D,1,0,0,x", 2147482647, "D", "1", 0, 0, "x",
       "2147482647,D,1,0,0,x" + std::string(34, ' ')},
  };
  for (const Case& c : cases) {
    DirectoryRecord record;
    ASSERT_TRUE(ParseDirectoryRecord(c.line, &record)) << c.line;
    EXPECT_EQ(record.number, c.number) << c.line;
    EXPECT_EQ(record.dir_file, c.dir_file) << c.line;
    EXPECT_EQ(record.stamp, c.stamp) << c.line;
    EXPECT_EQ(record.files, c.files) << c.line;
    EXPECT_EQ(record.bytes, c.bytes) << c.line;
    EXPECT_EQ(record.description, c.description) << c.line;
    EXPECT_EQ(BuildRecordLine(record), c.written_back) << c.line;
  }
  // The generator parses every line into one record and builds every line
  // in one buffer: nothing of a longer line before may be left over.
  DirectoryRecord reused;
  std::string written;
  for (const Case& c : cases) {
    ASSERT_TRUE(ParseDirectoryRecord(c.line, &reused)) << c.line;
    written.clear();
    AppendRecordLine(written, reused);
    EXPECT_EQ(written, c.written_back) << c.line;
  }
}

TEST(DirectoryRecordTest, LinesWithFewerThanFiveCommasAreNoRecords) {
  DirectoryRecord record;
  for (const char* line : {"", "1,DIR1,000000000000,0", "just text"}) {
    EXPECT_FALSE(ParseDirectoryRecord(line, &record)) << line;
  }
  EXPECT_TRUE(ParseDirectoryRecord(",,,,,", &record));
}

TEST(BasicValueTest, ReadsLikeTheDosValueFunction) {
  EXPECT_EQ(BasicValue("  1234567"), 1234567);
  EXPECT_EQ(BasicValue("12ab"), 12);
  EXPECT_EQ(BasicValue("abc"), 0);
  EXPECT_EQ(BasicValue(""), 0);
  EXPECT_EQ(BasicValue(" -5"), -5);
  EXPECT_EQ(BasicValue("1.5E3"), 1500);
  EXPECT_EQ(BasicValue("1 2"), 1);
  // Always a finite number.
  EXPECT_EQ(BasicValue("0E9999"), 0);
  EXPECT_EQ(BasicValue("1E9999"), 0);
  EXPECT_EQ(BasicValue("-1e400"), 0);
  EXPECT_EQ(BasicValue("1E308"), 1e308);
  EXPECT_EQ(BasicValue("5E-9999"), 0);
  EXPECT_EQ(WholeNumberText(1534620), "1534620");
  EXPECT_EQ(WholeNumberText(2.5e12), "2500000000000");
  EXPECT_EQ(WholeNumberText(0), "0");
}

}  // namespace
}  // namespace kalvo
