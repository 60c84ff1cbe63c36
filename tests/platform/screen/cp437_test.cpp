/*
 * Checks the CP437 conversions in both directions: chosen bytes are compared with literal glyphs,
 * then a sweep ties the code point, UTF-8 and reverse lookups to one another, and finally
 * characters without a byte and a whole string are tried.
 */
#include "platform/screen/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kalvo {
namespace {

TEST(Cp437Test, KnownGlyphs) {
  struct Case {
    unsigned char byte;
    const char* glyph;
  };
  const Case cases[] = {
      {0x00, " "},      {0x01, "☺"}, {0x02, "☻"}, {0x07, "•"}, {0x0D, "♪"}, {0x0F, "☼"},
      {0x10, "►"},      {0x13, "‼"}, {0x1B, "←"}, {0x1F, "▼"}, {0x20, " "}, {0x41, "A"},
      {0x5C, "\\"},     {0x7E, "~"}, {0x7F, "⌂"}, {0x80, "Ç"}, {0x82, "é"}, {0x9E, "₧"},
      {0xA9, "⌐"},      {0xB0, "░"}, {0xB3, "│"}, {0xBA, "║"}, {0xBB, "╗"}, {0xC4, "─"},
      {0xC9, "╔"},      {0xCD, "═"}, {0xD5, "╒"}, {0xDB, "█"}, {0xDF, "▀"}, {0xE0, "α"},
      {0xE1, "ß"},      {0xE6, "µ"}, {0xEE, "ε"}, {0xF9, "∙"}, {0xFA, "·"}, {0xFE, "■"},
      {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) {
    // The cast makes a failure show the byte as a number; an unsigned char would be streamed as a
    // character.
    EXPECT_STREQ(cp437::Glyph(c.byte), c.glyph) << "byte " << int(c.byte);
  }
}

// Every byte shows as one printable character, no two bytes alike, and
// the reverse map gives each byte back.
TEST(Cp437Test, AllBytesArePrintableDistinctAndReversible) {
  std::set<char32_t> seen;
  // Starts at 1 because byte 0 shows as a space, just like 0x20, and would fail the distinctness
  // check.
  for (int b = 1; b < 256; ++b) {
    const char32_t cp = cp437::CodePoint(static_cast<unsigned char>(b));
    // The bound 0xA0 lets through the no-break space of byte 0xFF.
    EXPECT_TRUE(cp >= 0xA0 || (cp >= 0x20 && cp < 0x7F)) << "byte " << b << " is a control";
    std::string utf8;
    cp437::AppendUtf8(cp, &utf8);
    EXPECT_EQ(utf8, cp437::Glyph(static_cast<unsigned char>(b))) << "byte " << b;
    EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " repeats a glyph";
    EXPECT_EQ(cp437::FromCodePoint(cp), b);
  }
}

TEST(Cp437Test, ReverseMapAndText) {
  EXPECT_EQ(cp437::FromCodePoint(U'é'), 0x82);
  EXPECT_EQ(cp437::FromCodePoint(U'a'), 'a');
  // -1 lies outside 0 to 255, so it cannot be mistaken for a byte.
  EXPECT_EQ(cp437::FromCodePoint(U'€'), -1);
  EXPECT_EQ(cp437::FromCodePoint(U'ő'), -1);
  EXPECT_EQ(cp437::ToUtf8("\xC9\xCD\xBB x\x01"), "╔═╗ x☺");
}

}  // namespace
}  // namespace kalvo
