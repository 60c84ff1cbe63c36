/*
 * Checks the small text functions: fixed-width number texts, the twelve-digit stamp of a DOS date
 * and time, and padding and trimming. The number texts keep the last digits of a larger sum, which
 * pads small numbers with zeros but also lets large and negative ones through in odd forms that
 * the tests pin down.
 */
#include "common/text_helpers.h"

#include <gtest/gtest.h>

namespace kalvo {
namespace {

TEST(TextHelpers, ConferenceAndDirectoryTexts) {
  EXPECT_EQ(ConferenceText(0), "0000");
  EXPECT_EQ(ConferenceText(12), "0012");
  EXPECT_EQ(ConferenceText(9999), "9999");
  EXPECT_EQ(DirectoryText(3), "003");
  EXPECT_EQ(DirectoryText(120), "120");
}

TEST(TextHelpers, NumbersWithShortTextsGiveTheWholeText) {
  // A record number or conference number read from a damaged file may be
  // negative; 1000 + number then has fewer digits than are taken.
  const struct {
    // For -995 the sums are 1000 - 995 = 5 and 10000 - 995 = 9005, giving "5" and "9005". For
    // -10012 they are -9012 and -12, giving "012" and "-12".
    int number;
    std::string directory;
    std::string conference;
  } cases[] = {
      {-1, "999", "9999"},    {-995, "5", "9005"},   {-1000, "0", "9000"},
      {-1005, "-5", "8995"},  {-9995, "995", "5"},   {-10000, "000", "0"},
      {-10012, "012", "-12"}, {1000, "000", "1000"}, {12345, "345", "2345"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryText(c.number), c.directory) << c.number;
    EXPECT_EQ(ConferenceText(c.number), c.conference) << c.number;
  }
}

TEST(TextHelpers, StampOfADosDateAndTime) {
  DosStamp stamp;
  // A DOS date packs the years since 1980, the month and the day into 7, 4 and 5 bits.
  stamp.date = static_cast<std::uint16_t>(((1994 - 1980) << 9) | (3 << 5) | 5);
  // Seconds are stored in steps of two, so 32 is kept as 16 and odd seconds cannot be held.
  stamp.time = static_cast<std::uint16_t>((14 << 11) | (7 << 5) | (32 / 2));
  EXPECT_EQ(StampText(stamp), "940305140732");
  stamp.date = static_cast<std::uint16_t>(((2003 - 1980) << 9) | (12 << 5) | 31);
  stamp.time = 0;
  EXPECT_EQ(StampText(stamp), "031231000000");
}

TEST(TextHelpers, ConsoleNumbersAndBlanks) {
  // A number that is not negative has a blank where the minus would stand, and each number is
  // followed by one.
  EXPECT_EQ(ConsoleNumber(59), " 59 ");
  EXPECT_EQ(ConsoleNumber(-3), "-3 ");
  // Bytes above 127 stay as they are.
  EXPECT_EQ(UpperAscii("conf\x82x"), "CONF\x82X");
  EXPECT_EQ(TrimLeft("  a b "), "a b ");
  EXPECT_EQ(TrimRight("  a b "), "  a b");
  EXPECT_EQ(TrimLeft("   "), "");
  EXPECT_EQ(FitWidth("abcdef", 4), "abcd");
  EXPECT_EQ(FitWidth("ab", 4), "ab  ");
  EXPECT_EQ(RightAligned(12, 4), "  12");
  EXPECT_EQ(RightAligned(123456, 4), "123456");  // wider: whole, not cut
}

}  // namespace
}  // namespace kalvo
