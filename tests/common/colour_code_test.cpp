#include "common/colour_code.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kalvo {
namespace {

// The two readings of an @X code side by side: what kvview reads in a
// display file, as PCBoard does, and what the colour file check makes of
// the same four characters. The rows where the columns differ are the
// differences the readings keep on purpose.
struct ReadingCase {
  std::string code;
  std::optional<ColourPair> shown;  // ReadColourCode: the colour a caller sees
  bool valid;                       // CheckColourCode
  std::string checked;              // and its rewrite
};

TEST(ColourCodeReadings, DisplayFileAndColourFileReadEveryCodeAsTheyMust) {
  const ReadingCase cases[] = {
      // Codes in capitals: both readings agree.
      {"@X1F", ColourPair{15, 1}, true, "@X1F"},
      {"@X8F", ColourPair{15, 8}, true, "@X8F"},  // a background above 7 stays
      {"@X9A", ColourPair{10, 9}, true, "@X9A"},
      {"@XF0", ColourPair{0, 15}, true, "@XF0"},
      // Lower case: a display file shows it as text, as PCBoard does (a
      // code is in capitals); the check upper-cases it first.
      {"@x1f", std::nullopt, true, "@X1F"},
      {"@x1F", std::nullopt, true, "@X1F"},
      {"@X1f", std::nullopt, true, "@X1F"},
      {"@Xa0", std::nullopt, true, "@XA0"},
      // Black on black and bright white on blinking white: a display file
      // saves and restores the colour with them, a colour file never keeps
      // them.
      {"@X00", ColourPair{0, 0}, true, "@X07"},
      {"@XFF", ColourPair{15, 15}, true, "@X07"},
      {"@xff", std::nullopt, true, "@X07"},
      // A display file is a stream: a code is its first four bytes,
      // whatever follows. A colour file's value must be the code alone.
      {"@X1F7", ColourPair{15, 1}, false, "@X1F7"},
      {"@X4EGames\r\n", ColourPair{14, 4}, false, "@X4EGAMES\r\n"},
      {" @X4E", std::nullopt, false, " @X4E"},
      // Not a code for either.
      {"@XG7", std::nullopt, false, "@XG7"},
      {"@X7G", std::nullopt, false, "@X7G"},
      {"@Y07", std::nullopt, false, "@Y07"},
      {"#X07", std::nullopt, false, "#X07"},
      {"@X1", std::nullopt, false, "@X1"},
      {std::string(4, '\0'), std::nullopt, false, std::string(4, '\0')},
      {"", std::nullopt, false, ""},
  };
  for (const ReadingCase& c : cases) {
    const std::optional<ColourPair> shown = ReadColourCode(c.code);
    ASSERT_EQ(shown.has_value(), c.shown.has_value()) << c.code;
    if (shown) {
      EXPECT_EQ(shown->foreground, c.shown->foreground) << c.code;
      EXPECT_EQ(shown->background, c.shown->background) << c.code;
    }
    std::string checked = c.code;
    EXPECT_EQ(CheckColourCode(checked), c.valid) << c.code;
    EXPECT_EQ(checked, c.checked) << c.code;
  }
}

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
