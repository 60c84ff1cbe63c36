#include "common/number_mask.h"

#include <gtest/gtest.h>

namespace kalvo {
namespace {

struct MaskCase {
  double value;
  std::string_view mask;
  std::string expected;
};

TEST(FormatMask, TableOfValuesAndMasks) {
  const MaskCase cases[] = {
      {0, kMask3, "  0"},
      {7, kMask3, "  7"},
      {999, kMask3, "999"},
      {1000, kMask3, "%1000"},
      {123456789, kMask3, "%123456789"},
      {0, kMask7, "      0"},
      {1234, kMask7, "  1,234"},
      {999999, kMask7, "999,999"},
      {1000000, kMask7, "%1,000,000"},
      {1234567, kMask7, "%1,234,567"},
      {0, kMask13, "            0"},
      {1234567, kMask13, "    1,234,567"},
      {999, kMask13, "          999"},
      {9999999999, kMask13, "9,999,999,999"},
      {12345678901, kMask13, "%12,345,678,901"},
      // Fractions are rounded, halves away from zero.
      {2.4, kMask3, "  2"},
      {2.5, kMask3, "  3"},
      {999.4, kMask3, "999"},
      {999.5, kMask3, "%1000"},
      {1234.5, kMask7, "  1,235"},
      {0.49, kMask7, "      0"},
      // The sign takes a position in front of the first digit.
      {-5, kMask3, " -5"},
      {-99, kMask3, "-99"},
      {-100, kMask3, "%-100"},
      {-2.5, kMask3, " -3"},
      {-0.4, kMask3, "  0"},
      {-1234, kMask7, " -1,234"},
      {-12345, kMask7, "-12,345"},
      {-123456, kMask7, "%-123,456"},
      {-1234567, kMask13, "   -1,234,567"},
      // Past the whole-number fast path, still grouped in threes.
      {1e20, kMask13, "%100,000,000,000,000,000,000"},
      {-1e18, kMask3, "%-1000000000000000000"},
  };
  for (const MaskCase& c : cases) {
    EXPECT_EQ(FormatMask(c.value, c.mask), c.expected) << c.value << " in " << c.mask;
  }
}

// A line is built in one buffer: each number goes after what is there.
TEST(AppendMask, AppendsAfterTheTextAlreadyInTheLine) {
  std::string line = "ab";
  AppendMask(line, 1234, kMask7);
  AppendMask(line, -5, kMask3);
  AppendMask(line, 1000, kMask3);
  EXPECT_EQ(line, "ab  1,234 -5%1000");
}

}  // namespace
}  // namespace kalvo
