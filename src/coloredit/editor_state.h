// What the colour editor is editing: the colours of the eleven elements of
// a DIR menu, the two switches, which element the colour keys change, and
// the conference and file last asked for. The keys' effects on it are
// plain functions of the state, so they are tested without a screen.
#pragma once

#include <array>
#include <string>

#include "common/colour_file.h"

namespace kalvo {

/// One element of the menu as the editor keeps it.
struct EditedElement {
  int foreground = 7;  ///< 0 to 15
  /// 0 to 7 when set by the keys; a loaded file may bring 8 to 15, which
  /// stays until a key changes it.
  int background = 0;
};

struct EditorState {
  std::array<EditedElement, kColourElementCount> elements{};
  /// The element the colour keys change, from 0 (BOXTOP).
  int current = kBoxTop;
  bool clear_screen = false;
  bool box_chars = true;
  /// "NONE", four digits, "Dflt" for the default file, or four blanks
  /// after a reset.
  std::string conference_text = "NONE";
  /// The colour file last asked for.
  std::string file_name = std::string(11, ' ');
  /// The codes of the last files read: an element whose key a file lacks
  /// takes its code from an earlier file, or "@X07".
  ColourScheme codes;

  /// "CLEAR ON " or "CLEAR OFF": the switch and its text change together.
  std::string ClearText() const { return clear_screen ? "CLEAR ON " : "CLEAR OFF"; }
  /// "NOBOXCHAR" when box characters are off, else nine blanks.
  std::string BoxText() const { return box_chars ? std::string(9, ' ') : "NOBOXCHAR"; }

  /// F1 and F2: the current element's foreground, wrapping 0 and 15.
  void ForegroundDown();
  void ForegroundUp();
  /// F3: down one, from 0 to 7; a background above 7 from a file steps
  /// down one by one. F4: up one, and anything above 7 becomes 0.
  void BackgroundDown();
  void BackgroundUp();
  /// Tab and Shift-Tab: the next and the previous element, wrapping.
  void NextElement();
  void PreviousElement();

  /// Alt-R: white on black everywhere, both switches as at the start, no
  /// conference; the file name and the codes read stay.
  void Reset();
  /// A file was read into `codes`: every element takes its code's pair
  /// and the switches follow the file; element 1 becomes current.
  void TakeLoadedCodes();
  /// The scheme a save writes: each element's pair as its code.
  ColourScheme SchemeToSave() const;
};

/// The name of an element on the status line: its key, padded to 11.
std::string ElementName(int element);

}  // namespace kalvo
