// The editor's screen: the sample menu in the colours being edited, the
// status line on row 21 and the command lines on rows 22 to 24.
#include <span>

#include "coloredit/colour_editor.h"
#include "coloredit/sample_menu.h"
#include "common/caller_colour.h"

namespace kalvo {

namespace {

/// The colours of the command lines. The label "TAB" has background 10,
/// which this console shows reduced to the standard background 2: a
/// command label should not blink like a caller's colour would.
constexpr int kLabelFg = 15, kLabelBg = 1;
constexpr int kTextFg = 7, kTextBg = 0;

struct CommandPiece {
  const char* text;
  int fg;
  int bg;
};

constexpr CommandPiece kRow23[] = {
    {"F1", kLabelFg, kLabelBg},
    {" FOREGRND DWN ", kTextFg, kTextBg},
    {"F3", kLabelFg, kLabelBg},
    {" BACKGRND DWN ", kTextFg, kTextBg},
    {"F7", kLabelFg, kLabelBg},
    {" BOX CHARS    ", kTextFg, kTextBg},
    {"F9 ", kLabelFg, kLabelBg},
    {" LOAD FILE ", kTextFg, kTextBg},
    {"Esc", 15, 4},
    {" To Exit", kTextFg, kTextBg},
};

constexpr CommandPiece kRow24[] = {
    {"F2", kLabelFg, kLabelBg},  {" FOREGRND UP  ", kTextFg, kTextBg},
    {"F4", kLabelFg, kLabelBg},  {" BACKGRND UP  ", kTextFg, kTextBg},
    {"F8", kLabelFg, kLabelBg},  {" CLEAR TOGGLE ", kTextFg, kTextBg},
    {"F10", kLabelFg, kLabelBg}, {" SAVE FILE ", kTextFg, kTextBg},
    {"TAB", 15, 10 & 7},         {" FIELD \x12", kTextFg, kTextBg},
};

void DrawCommandRow(Console& console, int row, std::span<const CommandPiece> pieces) {
  console.Locate(row, 2);
  for (const CommandPiece& piece : pieces) {
    console.SetColor(piece.fg, piece.bg);
    console.Print(piece.text);
  }
}

}  // namespace

void ColourEditor::Blank(int row, int col, int count) {
  console_.SetColor(7, 0);
  console_.ClearCells(row, col, count);
}

void ColourEditor::BlankPrompts() {
  Blank(19, 1, 79);
  Blank(20, 1, 79);
}

void ColourEditor::DrawElement(int element) {
  const EditedElement& colours = state_.elements[element];
  for (const SamplePiece& piece : SamplePieces(element, state_.box_chars)) {
    console_.Locate(piece.row, piece.col);
    if (piece.plain) {
      console_.SetColor(7, 0);
    } else {
      SetCallerColour(console_, colours.foreground, colours.background);
    }
    console_.Print(piece.text);
  }
}

void ColourEditor::DrawPreview() {
  for (int element = 0; element < kColourElementCount; ++element) DrawElement(element);
  state_.current = kBoxTop;
}

void ColourEditor::DrawStatusLine() {
  console_.PrintTexts({
      {21, 2, 4, 7, " HELP: Alt-H  "},
      {21, 16, 8, 7, "CONFERENCE: " + state_.conference_text},
      {21, 32, 2, 7, "  Field: "},
      {21, 41, 0, 7, ElementName(state_.current)},
      {21, 52, 8, 7, "  " + state_.ClearText() + "  " + state_.BoxText() + " "},
  });
}

void ColourEditor::DrawCommandLines() {
  console_.PrintAt(22, 2, 7, 0, std::string(73, '\xC4'));
  DrawCommandRow(console_, 23, kRow23);
  DrawCommandRow(console_, 24, kRow24);
}

}  // namespace kalvo
