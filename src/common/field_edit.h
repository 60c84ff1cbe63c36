// The typed input field and the keyboard helpers of every interactive
// program.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kalvo {

/// kStandard: a comma is taken in every type, "GEN" takes every key, Esc
/// gives "", Backspace restores ".". kColourEditor: no comma, "GEN" takes
/// only "-" and "0" to "2", Esc gives "\x1b", Backspace restores a blank.
enum class FieldVariant { kStandard, kColourEditor };

/// A one-line field at (row, col) of `length` characters, type "ALF",
/// "NUM" or "GEN", drawn in the colours in force. Returns the text typed
/// (see the variants for Enter and Esc). A full field ends input by itself:
/// the marker is blanked and the cursor goes to the next line. An extended
/// key is two characters, so in the last free position of a "GEN" field
/// the result is one longer than `length`. Throws InputEnded when the
/// keys run out.
std::string FieldEdit(Platform& platform, int row, int col, std::string_view type, int length,
                      FieldVariant variant = FieldVariant::kStandard);

/// Discards the keys typed ahead.
void FlushKeyboard(Platform& platform);

/// Waits for Y or N (either case); other keys sound 1100 Hz for 0.15 tick.
/// Returns "Y" or "N".
std::string AskYesNo(Platform& platform);

/// The upgrade utility's form: other keys are ignored without a sound.
std::string AskYesNoSilent(Platform& platform);

/// The CapsLock / NumLock trap of the generator and the colour editor: a
/// click of 1100 Hz for 0.15 tick, then Insert and the lock states off.
void LockKeyTrap(Platform& platform);

}  // namespace kalvo
