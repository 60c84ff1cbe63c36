// What the colour and field keys do to the editor's state.
#include "coloredit/editor_state.h"

#include <gtest/gtest.h>

namespace kalvo {
namespace {

// One table row per key press. The pointer to member lets a single test body call any of the four
// steps, and `foreground` picks which half of the pair is set beforehand and compared afterwards.
struct ColourStep {
  const char* key;
  void (EditorState::*step)();
  bool foreground;  ///< else the background
  int before;
  int after;
};

class ColourKeyTest : public ::testing::TestWithParam<ColourStep> {};

// Only FILES gets the row's starting value. The other elements must still hold the starting pair,
// 7 on 0, so a step that touched a neighbour would show up.
TEST_P(ColourKeyTest, StepsAndWrapsTheCurrentElementOnly) {
  const ColourStep& c = GetParam();
  const bool foreground = c.foreground;
  EditorState state;
  state.current = kFiles;
  // A reference, so the comparison after the step reads the stepped value and not the one set
  // before it.
  auto& changed = state.elements[kFiles];
  (foreground ? changed.foreground : changed.background) = c.before;
  (state.*c.step)();
  EXPECT_EQ(foreground ? changed.foreground : changed.background, c.after) << c.key;
  for (int element = 0; element < kColourElementCount; ++element) {
    if (element == kFiles) continue;
    EXPECT_EQ(state.elements[element].foreground, 7);
    EXPECT_EQ(state.elements[element].background, 0);
  }
}

// The foreground runs through all 16 values: 0 down gives 15 and 15 up gives 0. The keys wrap the
// background within 0 to 7: 0 down gives 7 and 7 up gives 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, ColourKeyTest,
    ::testing::Values(ColourStep{"F1", &EditorState::ForegroundDown, true, 0, 15},
                      ColourStep{"F1", &EditorState::ForegroundDown, true, 8, 7},
                      ColourStep{"F2", &EditorState::ForegroundUp, true, 15, 0},
                      ColourStep{"F2", &EditorState::ForegroundUp, true, 7, 8},
                      ColourStep{"F3", &EditorState::BackgroundDown, false, 0, 7},
                      ColourStep{"F3", &EditorState::BackgroundDown, false, 5, 4},
                      // A background above 7 from a file steps down one by one...
                      ColourStep{"F3", &EditorState::BackgroundDown, false, 12, 11},
                      ColourStep{"F3", &EditorState::BackgroundDown, false, 8, 7},
                      // ... and up to 0.
                      ColourStep{"F4", &EditorState::BackgroundUp, false, 12, 0},
                      ColourStep{"F4", &EditorState::BackgroundUp, false, 7, 0},
                      ColourStep{"F4", &EditorState::BackgroundUp, false, 6, 7}));

// A fresh state stands on BOXTOP, so one step back lands on TOTALS and one forward returns. Names
// are padded to eleven characters, the length of DESCRIPTION, so a shorter name drawn over a
// longer one leaves no letters behind.
TEST(FieldKeys, TabAndShiftTabWrapAroundTheElevenElements) {
  EditorState state;
  state.PreviousElement();
  EXPECT_EQ(state.current, kTotals);
  state.NextElement();
  EXPECT_EQ(state.current, kBoxTop);
  for (int i = 0; i < 4; ++i) state.NextElement();
  EXPECT_EQ(state.current, kDescription);
  EXPECT_EQ(ElementName(kDescription), "DESCRIPTION");
  EXPECT_EQ(ElementName(kBoxBottom), "BOXBOTTOM  ");
  EXPECT_EQ(ElementName(kMenuText), ";M         ");
}

// Both texts stay nine characters wide in either state; the blank ending "CLEAR ON " wipes the
// last F of "CLEAR OFF".
TEST(SwitchTexts, ChangeWithTheirSwitches) {
  EditorState state;
  EXPECT_EQ(state.ClearText(), "CLEAR OFF");
  EXPECT_EQ(state.BoxText(), "         ");
  state.clear_screen = true;
  state.box_chars = false;
  EXPECT_EQ(state.ClearText(), "CLEAR ON ");
  EXPECT_EQ(state.BoxText(), "NOBOXCHAR");
}

// After a reset the conference text is four blanks, not the NONE of a new editor. The codes read
// from a file outlive the edited pairs they were turned into.
TEST(Reset, KeepsTheFileNameAndTheCodesRead) {
  EditorState state;
  state.elements[kBytes] = {14, 4};
  state.current = kBytes;
  state.clear_screen = true;
  state.box_chars = false;
  state.conference_text = "0012";
  state.file_name = "CONF0012.COL";
  state.codes.codes[kBytes] = "@X4E";
  state.Reset();
  EXPECT_EQ(state.current, kBoxTop);
  EXPECT_FALSE(state.clear_screen);
  EXPECT_TRUE(state.box_chars);
  EXPECT_EQ(state.conference_text, "    ");
  EXPECT_EQ(state.elements[kBytes].foreground, 7);
  EXPECT_EQ(state.elements[kBytes].background, 0);
  EXPECT_EQ(state.file_name, "CONF0012.COL");
  EXPECT_EQ(state.codes.codes[kBytes], "@X4E");
}

TEST(Codes, LoadedCodesBecomePairsAndPairsBecomeCodes) {
  EditorState state;
  // In a code the first hex digit is the background and the second the foreground: 1F gives 15 on
  // 1, C2 gives 2 on 12.
  state.codes.codes[kBoxTop] = "@X1F";
  state.codes.codes[kTotals] = "@XC2";  // a background above 7 stays
  state.codes.clear_screen = true;
  state.current = kFiles;
  state.TakeLoadedCodes();
  EXPECT_EQ(state.current, kBoxTop);
  EXPECT_EQ(state.elements[kBoxTop].foreground, 15);
  EXPECT_EQ(state.elements[kBoxTop].background, 1);
  EXPECT_EQ(state.elements[kTotals].background, 12);
  EXPECT_TRUE(state.clear_screen);
  EXPECT_TRUE(state.box_chars);

  state.elements[kFiles] = {0, 0};  // black on black is saved as it stands
  // Saving builds the codes from the edited pairs, not from the loaded codes: FILES was changed
  // after the load and comes out as 00. BYTES was never given a code here and is saved as 07.
  ColourScheme saved = state.SchemeToSave();
  EXPECT_EQ(saved.codes[kBoxTop], "@X1F");
  EXPECT_EQ(saved.codes[kTotals], "@XC2");
  EXPECT_EQ(saved.codes[kFiles], "@X00");
  EXPECT_EQ(saved.codes[kBytes], "@X07");
  EXPECT_TRUE(saved.clear_screen);
}

}  // namespace
}  // namespace kalvo
