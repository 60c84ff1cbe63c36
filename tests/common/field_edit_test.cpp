/*
 * Checks the one-line input field, the yes/no questions and the keyboard helpers by feeding keys
 * to a headless platform and then looking at its screen, cursor and recorded sounds. Keys are
 * queued before the call, since the functions under test read until they have an answer. One table
 * drives most of the field's rules for both variants, and the later tests cover colours, the right
 * edge of the screen, ended input and trapped keys. A platform keeps its screen and sounds between
 * calls, so checks that need a clean start build their own.
 */
#include "common/field_edit.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard/keys.h"
#include "support/headless.h"
#include "support/temp_folder.h"

namespace kalvo {
namespace {

constexpr int kRow = 5;
constexpr int kCol = 10;
// The character that stands just behind the field while it is open. It is replaced by a blank when
// the field fills up, but stays after Enter or Esc.
const std::string kMarker = "\x11";

// One call of the field with the keys typed into it and everything it must leave behind.
struct FieldCase {
  const char* name;
  FieldVariant variant;
  std::string type;
  int length;
  std::string keys;
  std::string result;
  std::string cells;  // the screen from (kRow, kCol) on, length + 1 cells
  int cursor_row;
  int cursor_col;
  int error_sounds;
};

constexpr FieldVariant kStd = FieldVariant::kStandard;
// This variant returns the Esc character itself, so its caller can tell Esc from an empty answer.
// The standard variant returns an empty text for both.
constexpr FieldVariant kColour = FieldVariant::kColourEditor;

// In "num refuses letter, minus, blank" the keys are 1, a, -, blank, 2 and Enter: three are
// refused with a sound each, and "12" remains. An extended key counts as two characters, so in a
// field of three, "ab" and an arrow key return four characters, one more than the length, while
// the screen shows only the first three. A full field ends without Enter and leaves the cursor at
// the start of the next row.
const std::vector<FieldCase>& Cases() {
  static const std::vector<FieldCase> cases = {
      // Standard variant.
      {"full field ends by itself", kStd, "NUM", 5, "12345", "12345", "12345 ", kRow + 1, 1, 0},
      {"enter keeps the stops and marker", kStd, "NUM", 4, "12\r", "12", "12.." + kMarker, kRow,
       kCol + 2, 0},
      {"enter on empty", kStd, "NUM", 4, "\r", "", "...." + kMarker, kRow, kCol, 0},
      {"esc on empty", kStd, "ALF", 4, "\x1b", "", "...." + kMarker, kRow, kCol, 0},
      {"esc discards what was typed", kStd, "NUM", 4, "12\x1b", "", "12.." + kMarker, kRow,
       kCol + 2, 0},
      {"list of numbers", kStd, "NUM", 8, "1,5,12\r", "1,5,12", "1,5,12.." + kMarker, kRow,
       kCol + 6, 0},
      {"num refuses letter, minus, blank", kStd, "NUM", 4, "1a- 2\r", "12", "12.." + kMarker, kRow,
       kCol + 2, 3},
      {"alf takes capitals and comma only", kStd, "ALF", 4, "aA,1\r", "A,", "A,.." + kMarker, kRow,
       kCol + 2, 2},
      {"backspace restores full stops", kStd, "NUM", 4, "123\b\b4\r", "14", "14.." + kMarker, kRow,
       kCol + 2, 0},
      {"backspace on empty num field", kStd, "NUM", 4, "\b\r", "", "...." + kMarker, kRow, kCol, 1},
      {"gen takes control keys and backspace on empty", kStd, "GEN", 4, "\b\t-\r", "\b\t-",
       "\b\t-." + kMarker, kRow, kCol + 3, 0},
      {"gen takes an extended key as two characters", kStd, "GEN", 4, keys::kUp + "\r", keys::kUp,
       keys::kUp + ".." + kMarker, kRow, kCol + 2, 0},
      {"extended key in the last free position", kStd, "GEN", 3, "ab" + keys::kUp, "ab" + keys::kUp,
       std::string("ab\0 ", 4), kRow + 1, 1, 0},
      {"unknown type takes only a comma", kStd, "XYZ", 3, "a,1\r", ",", ",.." + kMarker, kRow,
       kCol + 1, 2},
      // Colour-editor variant.
      {"colour: full field", kColour, "NUM", 2, "12", "12", "12 ", kRow + 1, 1, 0},
      {"colour: enter on empty", kColour, "NUM", 3, "\r", "", "..." + kMarker, kRow, kCol, 0},
      {"colour: enter returns the text", kColour, "NUM", 4, "42\r", "42", "42.." + kMarker, kRow,
       kCol + 2, 0},
      {"colour: esc returns esc", kColour, "NUM", 4, "12\x1b", "\x1b", "12.." + kMarker, kRow,
       kCol + 2, 0},
      {"colour: esc on empty", kColour, "ALF", 4, "\x1b", "\x1b", "...." + kMarker, kRow, kCol, 0},
      {"colour: comma refused", kColour, "ALF", 4, "A,a\r", "A", "A..." + kMarker, kRow, kCol + 1,
       2},
      {"colour: gen takes minus and 0 to 2 only", kColour, "GEN", 3, "-3a1\r", "-1",
       "-1." + kMarker, kRow, kCol + 2, 2},
      {"colour: backspace restores a blank", kColour, "NUM", 4, "12\b\r", "1", "1 .." + kMarker,
       kRow, kCol + 1, 0},
      {"colour: backspace on empty gen field", kColour, "GEN", 3, "\b\r", "", "..." + kMarker, kRow,
       kCol, 1},
      {"colour: unknown type takes nothing", kColour, "XYZ", 3, ",\r", "", "..." + kMarker, kRow,
       kCol, 1},
  };
  return cases;
}

class FieldEditTest : public ::testing::Test {
 protected:
  TempFolder dir;
  HeadlessPlatform hp{dir.path()};
};

TEST_F(FieldEditTest, TableOfKeysResultsScreenAndSounds) {
  // A refused key makes this pair of sounds, the high one first.
  const SoundEvent high{2000, 0.75, false};
  const SoundEvent low{600, 0.5, false};
  for (const FieldCase& c : Cases()) {
    // Each row gets its own folder and platform, so that sounds, screen cells and unread keys of
    // one row cannot reach the next.
    TempFolder case_dir;
    HeadlessPlatform p(case_dir.path());
    p.keys.Type(c.keys);
    std::string result = FieldEdit(p.platform(), kRow, kCol, c.type, c.length, c.variant);
    EXPECT_EQ(result, c.result) << c.name;
    // One cell more than the length is read, to take in the marker or the blank that replaces it.
    EXPECT_EQ(p.screen().TextAt(kRow, kCol, c.length + 1), c.cells) << c.name;
    EXPECT_EQ(p.screen().row(), c.cursor_row) << c.name;
    EXPECT_EQ(p.screen().col(), c.cursor_col) << c.name;
    std::vector<SoundEvent> expected_sounds;
    for (int i = 0; i < c.error_sounds; ++i) {
      expected_sounds.push_back(high);
      expected_sounds.push_back(low);
    }
    EXPECT_EQ(p.sound.events, expected_sounds) << c.name;
  }
}

// The field of four and its marker cover the first five characters, "OLD T"; what follows must
// stay as it was.
TEST_F(FieldEditTest, DrawsInTheColoursInForceAndCoversAnOldAnswer) {
  hp.console.PrintAt(kRow, kCol, "OLD TEXT HERE");
  hp.console.SetColor(14, 1);
  hp.keys.Type("7\r");
  EXPECT_EQ(FieldEdit(hp.platform(), kRow, kCol, "NUM", 4), "7");
  EXPECT_EQ(hp.screen().TextAt(kRow, kCol, 13), "7..." + kMarker + "EXT HERE");
  for (int col = kCol; col <= kCol + 4; ++col) {
    EXPECT_EQ(hp.screen().At(kRow, col).fg, 14) << col;
    EXPECT_EQ(hp.screen().At(kRow, col).bg, 1) << col;
  }
  EXPECT_EQ(hp.screen().fg(), 14);
  EXPECT_EQ(hp.screen().bg(), 1);
}

// The field takes columns 76 to 79 and the marker column 80, the last one. Printing there must not
// scroll or wrap the text away.
TEST_F(FieldEditTest, FieldEndingAtColumn80) {
  hp.keys.Type("ABCD");
  EXPECT_EQ(FieldEdit(hp.platform(), kRow, 76, "ALF", 4), "ABCD");
  EXPECT_EQ(hp.screen().TextAt(kRow, 76, 5), "ABCD ");
  EXPECT_EQ(hp.screen().row(), kRow + 1);
  EXPECT_EQ(hp.screen().col(), 1);
}

// Two of four characters arrive and no Enter, so the field still wants a key when the input runs
// out. The exception has to pass through instead of the half-typed text being returned.
TEST_F(FieldEditTest, EndedInputPropagates) {
  hp.keys.Type("12");
  EXPECT_THROW(FieldEdit(hp.platform(), kRow, kCol, "NUM", 4), InputEnded);
}

// The trap runs while the field waits for a key; the trapped key is neither added to the text nor
// refused with a sound.
TEST_F(FieldEditTest, TrappedKeysAreServedNotTyped) {
  int served = 0;
  hp.keyboard.SetTrap(keys::kCapsLock, [&] { ++served; });
  hp.keys.Type("1" + keys::kCapsLock + "2\r");
  EXPECT_EQ(FieldEdit(hp.platform(), kRow, kCol, "NUM", 4), "12");
  EXPECT_EQ(served, 1);
}

// Each wrong key, here "x" and "1", makes one short sound and the question goes on waiting. The
// answer comes back as a capital whatever the case typed.
TEST_F(FieldEditTest, AskYesNoSoundsForOtherKeysAndPrintsNothing) {
  hp.keys.Type("x1n");
  EXPECT_EQ(AskYesNo(hp.platform()), "N");
  EXPECT_EQ(hp.sound.events, (std::vector<SoundEvent>{{1100, 0.15, false}, {1100, 0.15, false}}));
  hp.keys.Type("Y");
  EXPECT_EQ(AskYesNo(hp.platform()), "Y");
  hp.keys.Type("y");
  EXPECT_EQ(AskYesNo(hp.platform()), "Y");
  // A screen with nothing on it reads as one line end per row.
  EXPECT_EQ(hp.ScreenText(), std::string(Screen::kRows, '\n'));
}

TEST_F(FieldEditTest, SilentAskYesNoIgnoresOtherKeys) {
  hp.keys.Type("x" + keys::kF1 + "\ry");
  EXPECT_EQ(AskYesNoSilent(hp.platform()), "Y");
  EXPECT_TRUE(hp.sound.events.empty());
  EXPECT_EQ(hp.ScreenText(), std::string(Screen::kRows, '\n'));
}

TEST_F(FieldEditTest, FlushDropsTypedKeysButKeepsPipedAnswers) {
  FlushKeyboard(hp.platform());  // nothing pending: returns at once
  hp.keys.Type("abc");
  FlushKeyboard(hp.platform());
  EXPECT_FALSE(hp.keyboard.KeyPending());

  TempFolder piped_dir;
  HeadlessPlatform piped(piped_dir.path());
  // Marks the keys as piped input. Flushing them would throw away answers meant for later
  // questions, and the question below would then find no input.
  piped.keys.SetTyped(false);
  piped.keys.Type("y");
  FlushKeyboard(piped.platform());
  EXPECT_EQ(AskYesNo(piped.platform()), "Y");
}

// Called directly here, without a key, to show that one call makes one click and one clearing of
// the locks.
TEST_F(FieldEditTest, LockKeyTrapClicksAndClearsTheLocks) {
  LockKeyTrap(hp.platform());
  EXPECT_EQ(hp.sound.events, (std::vector<SoundEvent>{{1100, 0.15, false}}));
  EXPECT_EQ(hp.keys.lock_clears, 1);
}

}  // namespace
}  // namespace kalvo
