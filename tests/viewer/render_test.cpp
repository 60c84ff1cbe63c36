#include "viewer/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/caller_colour.h"
#include "platform/screen/console.h"
#include "platform/screen/terminal_render.h"
#include "support/headless.h"

namespace kalvo {
namespace {

// Reads the renderer's ANSI output as a terminal would and writes it back
// as text with the colours in force shown as tags: "{X1F}" for 15 on 1
// (blink as a background 8 higher, like the codes), "{-}" for the
// terminal's own colours, "<CLS>" for a cleared screen, and "<smear>"
// for a line end sent while a colour was set.
// The ANSI colours red, yellow, blue and cyan are the PC's 4, 6, 1 and 3.
constexpr int kPcColourOfAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Shown(const std::string& ansi) {
  int foreground = -1, background = -1;  // -1: the terminal's own colour
  bool blink = false;
  std::string tagged, text;
  std::string last_tag = "{-}";
  auto tag_now = [&] {
    std::string tag = "{-}";
    if (foreground >= 0 || background >= 0 || blink) {
      const char* hex = "0123456789ABCDEF";
      tag = std::string("{X") + hex[(background < 0 ? 0 : background) + (blink ? 8 : 0)] +
            hex[foreground < 0 ? 7 : foreground] + "}";
    }
    if (tag != last_tag) tagged += tag;
    last_tag = tag;
  };
  for (size_t i = 0; i < ansi.size(); ++i) {
    if (ansi.compare(i, 7, "\x1b[H\x1b[2J") == 0) {
      tag_now();
      tagged += "<CLS>";
      i += 6;
    } else if (ansi[i] == '\x1b') {
      size_t end = ansi.find('m', i);
      EXPECT_EQ(ansi[i + 1], '[');
      EXPECT_NE(end, std::string::npos);
      std::string params = ansi.substr(i + 2, end - i - 2) + ";";
      for (size_t start = 0, semi; (semi = params.find(';', start)) != std::string::npos;
           start = semi + 1) {
        int p = std::stoi(params.substr(start, semi - start));
        if (p == 0) foreground = background = -1, blink = false;
        if (p == 5) blink = true;
        if (p >= 30 && p <= 37) foreground = kPcColourOfAnsiColour[p - 30];
        if (p >= 90 && p <= 97) foreground = kPcColourOfAnsiColour[p - 90] + 8;
        if (p >= 40 && p <= 47) background = kPcColourOfAnsiColour[p - 40];
      }
      i = end;
    } else if (ansi[i] == '\n') {
      if (foreground >= 0 || background >= 0 || blink) tagged += "<smear>";
      tagged += '\n';
    } else {
      tag_now();
      tagged += ansi[i];
    }
  }
  if (foreground >= 0 || background >= 0 || blink) tagged += "<colours left set>";
  return tagged;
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
