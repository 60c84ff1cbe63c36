// The colour editor and the generator meet through the colour file: the
// colours chosen in kvcolors, run headless with its keys piped in, are
// the colours of the conference's DIR menu that kalvo30 writes next.
#include <string>

#include "board_copy.h"

namespace {

using ColourEditorBoardTest = kalvo::ExampleBoardCopy;

/// A PC extended key as a pipe sends it: a 00h byte and the scan code.
std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }
const std::string kF2 = Extended(60), kF4 = Extended(62), kF7 = Extended(65), kF10 = Extended(68);

TEST_F(ColourEditorBoardTest, SavedColoursColourTheConferenceMenu) {
  // BOXTOP white on blue, BBSNAME bright white on red, box characters off;
  // saved over the example's CONF0012.COL, which had its clear switch on.
  std::string keys = kF4 + "\t" + kF4 + kF4 + kF4 + kF4;
  for (int i = 0; i < 8; ++i) keys += kF2;
  keys += kF7 + kF10 + "12\r" + "Y" + "\x1b" + "Y";
  ASSERT_EQ(Run("kvcolors", keys), 0) << output_;
  EXPECT_EQ(output_.find("kvcolors:"), std::string::npos) << output_;  // no message
  EXPECT_NE(output_.find("GoodBye from KVColors!"), std::string::npos) << output_;
  EXPECT_EQ(output_.find('\x1b'), std::string::npos);
  const std::string colours = board_.Get("CONF0012.COL");
  EXPECT_NE(colours.find("\r\nKALVO13\r\nNOBOXCHAR\r\nBOXTOP=@X17\r\nBBSNAME=@X4F\r\n"),
            std::string::npos)
      << colours;
  EXPECT_FALSE(board_.Exists("CONF0012.$$$"));

  ASSERT_EQ(Run("kalvo30 CONF0012.CFG"), 0) << output_;
  const std::string menu = board_.Get("PCB/GEN/DIR0012");
  // No screen clearing, the box in blanks, the chosen codes.
  EXPECT_EQ(menu.rfind("@X00@X17" + std::string(79, ' ') + "@X07\r\n@X17 @X4F", 0), 0u)
      << menu.substr(0, 120);
}

TEST_F(ColourEditorBoardTest, InputEndingBeforeTheExitEndsWithAMessage) {
  EXPECT_EQ(Run("kvcolors", kF4), 1);
  EXPECT_NE(output_.find("kvcolors: standard input ended"), std::string::npos) << output_;
  // Nothing was saved.
  EXPECT_EQ(board_.Get("CONF0012.COL").rfind("Created by KVColor 12-02-2026", 0), 0u);
}

}  // namespace
