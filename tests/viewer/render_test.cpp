#include "common/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/caller_colour.h"
#include "platform/screen/console.h"
#include "platform/screen/terminal_render.h"
#include "support/headless.h"
#include "support/terminal_model.h"

namespace kalvo {
namespace {

// The renderer's ANSI output as a terminal shows it, read back as text
// with the colours in force as tags (see TerminalModel::Transcript).
std::string Shown(const std::string& ansi) {
  testing::TerminalModel terminal(25, 80);
  terminal.Feed(ansi);
  EXPECT_TRUE(terminal.unknown().empty()) << terminal.unknown().front();
  return terminal.Transcript();
}

struct RenderCase {
  const char* what;
  std::string file;
  std::string shown;
};

TEST(RenderDisplayFile, AppliesColourCodesAsACallerSeesThem) {
  const RenderCase cases[] = {
      {"no codes: the terminal's own colours", "Files\r\n", "Files\n"},
      {"a colour holds across lines", "@X1FHello\r\nWorld\r\n", "{X1F}Hello\nWorld\n"},
      {"only the last of a run of codes counts", "@X1F@X4E@X07 x", "{X07} x\n"},
      {"@X00 saves and @XFF restores", "@X1E@X00@X4Fred@XFFback", "{X4F}red{X1E}back\n"},
      {"a restore without a save gives the terminal's colours", "@X1Fa@XFFb", "{X1F}a{-}b\n"},
      {"a later save replaces the earlier one", "@X00@X1F@X00@X20a@XFFb", "{X20}a{X1F}b\n"},
      {"backgrounds 8 to F blink on the colour 8 lower", "@X9Ea@X8Fb@XF0c", "{X9E}a{X8F}b{XF0}c\n"},
      {"@CLS@ clears in the colour in force", "@X00@X07@CLS@@XFFtop\r\n", "{X07}<CLS>{-}top\n"},
      {"other macros stand as they are", "@USER@ @X1Fhi@", "@USER@ {X1F}hi@\n"},
      {"malformed codes are text", "@XG7@Y07@X1", "@XG7@Y07@X1\n"},
      {"lower-case codes are text: the suite's check upper-cases every code it hands on",
       "@x1fa@X1fb", "@x1fa@X1fb\n"},
      {"a bare LF ends a line too", "@X1Fa\nb", "{X1F}a\nb\n"},
      {"empty lines stay", "a\r\n\r\nb\r\n", "a\n\nb\n"},
      {"a clear that ends the file leaves the terminal's colours", "@X1F@CLS@", "{X1F}<CLS>"},
      {"a colour that ends the file draws nothing", "a\r\n@X1F@XFF", "a\n"},
  };
  for (const RenderCase& c : cases) {
    EXPECT_EQ(Shown(RenderDisplayFile(c.file, RenderMode::kColour)), c.shown) << c.what;
  }
}

TEST(RenderDisplayFile, SendsBrightForegroundsAndBlinkAsAnsiCodes) {
  EXPECT_EQ(RenderDisplayFile("@X9Ex", RenderMode::kColour), "\x1b[0;5;93;44mx\x1b[0m\n");
}

/// The parameters of the first select-graphic-rendition sequence in
/// `ansi`, in ascending order: the order within one sequence shows nothing.
std::vector<int> ColourParameters(const std::string& ansi) {
  const size_t start = ansi.find("\x1b[");
  const size_t end = ansi.find('m', start);
  EXPECT_NE(end, std::string::npos) << ansi;
  std::vector<int> parameters;
  std::string list = ansi.substr(start + 2, end - start - 2) + ";";
  for (size_t at = 0, semi; (semi = list.find(';', at)) != std::string::npos; at = semi + 1) {
    parameters.push_back(std::stoi(list.substr(at, semi - at)));
  }
  std::sort(parameters.begin(), parameters.end());
  return parameters;
}

// kvcolors' sample shows a colour on the console as a caller sees it, and
// kvview shows a display file as a caller sees it: a code must look the
// same in both, blink included.
TEST(RenderDisplayFile, ShowsEveryCodeAsTheColourEditorsSampleDoes) {
  const char* hex = "0123456789ABCDEF";
  for (int background = 0; background < 16; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      const std::string code = std::string("@X") + hex[background] + hex[foreground];
      if (code == "@X00" || code == "@XFF") continue;  // save and restore
      NullDisplay display;
      Console console(display);
      SetCallerColour(console, foreground, background);
      console.Print("x");
      const std::string sample = CellAttributes(console.screen().At(1, 1));
      const std::string shown = RenderDisplayFile(code + "x", RenderMode::kColour);
      EXPECT_EQ(ColourParameters(shown), ColourParameters(sample)) << code;
    }
  }
}

TEST(RenderDisplayFile, DrawsCp437GlyphsAsUtf8) {
  const RenderCase cases[] = {
      {"box characters", "\xD5\xCD\xB8\xB3\xC4", "╒═╕│─"},
      {"control characters are glyphs, ESC included", "\x01\x07\x09\x1B\x1A.", "☺•○←→."},
      {"a CR that ends no line is a glyph", "a\rb", "a♪b"},
      {"the upper half", "\x7F\xE1\xFE", "⌂ß■"},
      {"a Ctrl-Z that ends the file is not shown", "end\r\n\x1A", "end\n"},
  };
  for (const RenderCase& c : cases) {
    std::string plain = RenderDisplayFile(c.file, RenderMode::kPlain);
    EXPECT_EQ(plain, c.shown + (c.shown.ends_with("\n") ? "" : "\n")) << c.what;
  }
}

// A file is read in blocks: wherever a block ends, in a code, a macro, a
// CR LF or a run of Ctrl-Z bytes, the output is that of the whole file.
TEST(DisplayRenderer, BlocksCutAnywhereGiveTheOutputOfTheWholeFile) {
  const std::string file =
      "@X00@X07@CLS@@XFF@X1F\xD5\xCD@X9E\x1A\x1A\r\n@X1@XG7@CLS\r\n@XFFend\r\n\x1A\x1A\x1A";
  for (RenderMode mode : {RenderMode::kColour, RenderMode::kPlain}) {
    const std::string whole = RenderDisplayFile(file, mode);
    for (size_t block_size = 1; block_size <= 6; ++block_size) {
      DisplayRenderer renderer(mode);
      std::string out;
      for (size_t at = 0; at < file.size(); at += block_size) {
        renderer.Feed(std::string_view(file).substr(at, block_size), &out);
      }
      renderer.Finish(&out);
      EXPECT_EQ(out, whole) << "blocks of " << block_size;
    }
  }
}

TEST(RenderDisplayFile, PlainModeDropsColoursAndClearScreen) {
  std::string menu =
      "@X00@X07@CLS@@XFF@X1F\xD5\xCD\xB8@X07\r\n@X1F\xB3@X1E Board @X1F\xB3@X07\r\n@XG7@XFF";
  EXPECT_EQ(RenderDisplayFile(menu, RenderMode::kPlain), "╒═╕\n│ Board │\n@XG7\n");
}

// A list's page break is a break in the web page, with the colour in force
// carried into the screen after it; a terminal still shows its glyph.
TEST(RenderDisplayFile, AFormFeedBreaksTheWebPage) {
  const std::string list = "@X1Fpage 1\r\n\x0C@X1Epage 2\r\n";
  EXPECT_EQ(RenderDisplayFile(list, RenderMode::kHtml),
            "<div class=\"screen b0\"><span class=\"f15 b1\">page 1</span>\n</div>"
            "<hr class=\"page\"><div class=\"screen b0\"><span class=\"f14 b1\">page 2</span>\n"
            "</div>");
  EXPECT_EQ(RenderDisplayFile(list, RenderMode::kPlain), "page 1\n\u2640page 2\n");
}

}  // namespace
}  // namespace kalvo
