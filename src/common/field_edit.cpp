#include "common/field_edit.h"

#include <string>

#include "common/text_helpers.h"
#include "platform/keyboard/keys.h"

namespace kalvo {

namespace {

constexpr char kFieldMarker = '\x11';

bool IsOneOf(const std::string& key, char first, char last) {
  return key.size() == 1 && key[0] >= first && key[0] <= last;
}

/// The keys a field of `type` takes. The standard variant takes a comma
/// in every type (lists of numbers) and every key in "GEN"; the colour
/// editor's "GEN" takes only what a colour number can be typed with.
bool Accepts(std::string_view type, const std::string& key, FieldVariant variant) {
  if (type == "ALF" && IsOneOf(key, 'A', 'Z')) return true;
  if (type == "NUM" && IsOneOf(key, '0', '9')) return true;
  if (variant == FieldVariant::kStandard) {
    return key == "," || type == "GEN";
  }
  return type == "GEN" && (key == "-" || IsOneOf(key, '0', '2'));
}

void ErrorSound(Platform& platform) {
  platform.sound.Tone(2000, 0.75);
  platform.sound.Tone(600, 0.5);
}

/// Steps back over the last typed character and shows `filler` there,
/// leaving the cursor on it.
void EraseLast(Console& console, char filler) {
  console.Locate(console.row(), console.col() - 1);
  console.Print(std::string(1, filler));
  console.Locate(console.row(), console.col() - 1);
}

}  // namespace

std::string FieldEdit(Platform& platform, int row, int col, std::string_view type, int length,
                      FieldVariant variant) {
  Console& console = platform.console;
  const bool standard = variant == FieldVariant::kStandard;
  console.Locate(row, col);
  console.Print(std::string(length > 0 ? length : 0, '.') + kFieldMarker);
  console.Locate(row, col);

  std::string buffer;
  while (buffer.size() < static_cast<std::size_t>(length)) {
    std::string key = platform.keyboard.WaitKey();
    // The standard variant tests the editing keys before the filter, the
    // colour editor after it; no filter takes them, so both give the same.
    if (!standard && Accepts(type, key, variant)) {
      buffer += key;
      console.Print(key);
    } else if (key == keys::kEnter) {
      return buffer;
    } else if (key == keys::kEsc) {
      // The colour editor's callers test for Esc to cancel.
      return standard ? std::string() : keys::kEsc;
    } else if (key == keys::kBackspace && !buffer.empty()) {
      buffer.pop_back();
      EraseLast(console, standard ? '.' : ' ');
    } else if (standard && Accepts(type, key, variant)) {
      // An extended key is two characters: in the last free position of a
      // "GEN" field it leaves the buffer one longer than the field.
      buffer += key;
      console.Print(key);
    } else {
      ErrorSound(platform);
    }
  }
  console.Locate(row, col + length);
  console.Print(" ");
  console.NewLine();
  return buffer;
}

void FlushKeyboard(Platform& platform) { platform.keyboard.Flush(); }

std::string AskYesNo(Platform& platform) {
  for (;;) {
    std::string key = UpperAscii(platform.keyboard.WaitKey());
    if (key == "Y" || key == "N") return key;
    platform.sound.Tone(1100, 0.15);
  }
}

std::string AskYesNoSilent(Platform& platform) {
  for (;;) {
    std::string key = UpperAscii(platform.keyboard.WaitKey());
    if (key == "Y" || key == "N") return key;
  }
}

void LockKeyTrap(Platform& platform) {
  platform.sound.Tone(1100, 0.15);
  platform.keyboard.ClearLockStates();
}

}  // namespace kalvo
