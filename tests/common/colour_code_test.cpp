/*
 * Checks the four-character colour codes, "@X" with a background and a foreground hex digit, in
 * both directions between text and number pairs. The check both judges a code and rewrites it in
 * place, so a caller's string can change even when the answer is false. The conversions do no such
 * rewriting, and the last test joins the two to show where they differ.
 */
#include "common/colour_code.h"

#include <gtest/gtest.h>

namespace kalvo {
namespace {

struct CheckCase {
  std::string code;
  std::string rewritten;
  bool valid;
};

TEST(CheckColourCode, RewritesAndValidates) {
  const CheckCase cases[] = {
      {"@X1F", "@X1F", true},
      {"@x1f", "@X1F", true},
      {"@X00", "@X07", true},
      {"@XFF", "@X07", true},
      {"@xff", "@X07", true},
      {"@X8F", "@X8F", true},
      {"@X07", "@X07", true},
      {"@X4E", "@X4E", true},
      {"@XG7", "@XG7", false},
      {"#X07", "#X07", false},
      {"@Y07", "@Y07", false},
      {"@X7G", "@X7G", false},
      // The rewrite stays even when the code fails.
      {"#x00", "#X07", false},
      {"    ", "    ", false},
      {std::string(4, '\0'), std::string(4, '\0'), false},
      {"", "", false},
      {"@X1", "@X1", false},
      {"@X1F7", "@X1F7", false},
  };
  // The check works on a copy, because it changes its argument and the table is const.
  for (const CheckCase& c : cases) {
    std::string code = c.code;
    EXPECT_EQ(CheckColourCode(code), c.valid) << c.code;
    EXPECT_EQ(code, c.rewritten) << c.code;
  }
}

struct PairCase {
  int foreground;
  int background;
  std::string code;
};

// The background is the first hex digit: foreground 14 on background 4 gives "@X4E", and reading
// that code gives 14 and 4 back.
TEST(ColourCodes, ConvertBothWays) {
  const PairCase cases[] = {
      {7, 0, "@X07"}, {14, 4, "@X4E"}, {15, 1, "@X1F"}, {0, 0, "@X00"},
      {9, 7, "@X79"}, {0, 15, "@XF0"}, {15, 8, "@X8F"},
  };
  for (const PairCase& c : cases) {
    EXPECT_EQ(ColourPairToCode(c.foreground, c.background), c.code);
    ColourPair pair = ColourCodeToPair(c.code);
    EXPECT_EQ(pair.foreground, c.foreground) << c.code;
    EXPECT_EQ(pair.background, c.background) << c.code;
  }
}

// Black on black converts to "@X00", which the check turns into the fallback code and then
// accepts.
TEST(ColourCodes, BlackOnBlackDoesNotSurviveACheck) {
  std::string code = ColourPairToCode(0, 0);
  EXPECT_TRUE(CheckColourCode(code));
  EXPECT_EQ(code, kFallbackColourCode);
}

}  // namespace
}  // namespace kalvo
