/*
 * Steps the colours being edited and converts them from and to the codes of a colour file. The
 * colour keys work on the element at `current`, which NextElement and PreviousElement keep inside
 * the array, so it is used as an index unchecked. TakeLoadedCodes needs `codes` filled first;
 * SchemeToSave builds its scheme from `elements` and leaves `codes` as read.
 */
#include "coloredit/editor_state.h"

#include "common/colour_code.h"
#include "common/text_helpers.h"

namespace kalvo {

void EditorState::ForegroundDown() {
  int& fg = elements[current].foreground;
  fg = fg <= 0 ? 15 : fg - 1;
}

void EditorState::ForegroundUp() {
  int& fg = elements[current].foreground;
  fg = fg >= 15 ? 0 : fg + 1;
}

void EditorState::BackgroundDown() {
  int& bg = elements[current].background;
  bg = bg <= 0 ? 7 : bg - 1;
}

void EditorState::BackgroundUp() {
  int& bg = elements[current].background;
  // 7 goes to 0, and so does a loaded 12, since 13 is above 7.
  bg = bg + 1 > 7 ? 0 : bg + 1;
}

void EditorState::NextElement() { current = current + 1 >= kColourElementCount ? 0 : current + 1; }

void EditorState::PreviousElement() {
  current = current <= 0 ? kColourElementCount - 1 : current - 1;
}

void EditorState::Reset() {
  current = kBoxTop;
  clear_screen = false;
  box_chars = true;
  conference_text = "    ";
  // The defaults of EditedElement are the reset colours: 7 on 0.
  elements.fill(EditedElement{});
}

void EditorState::TakeLoadedCodes() {
  for (int element = 0; element < kColourElementCount; ++element) {
    ColourPair pair = ColourCodeToPair(codes.codes[element]);
    elements[element] = EditedElement{pair.foreground, pair.background};
  }
  clear_screen = codes.clear_screen;
  box_chars = codes.box_chars;
  current = kBoxTop;
}

ColourScheme EditorState::SchemeToSave() const {
  ColourScheme scheme;
  for (int element = 0; element < kColourElementCount; ++element) {
    scheme.codes[element] =
        ColourPairToCode(elements[element].foreground, elements[element].background);
  }
  scheme.clear_screen = clear_screen;
  scheme.box_chars = box_chars;
  return scheme;
}

std::string ElementName(int element) { return FitWidth(kColourKeys[element], 11); }

}  // namespace kalvo
