// The three help pages of the colour editor, line by line.
#include "coloredit/help_pages.h"

namespace kalvo {

namespace {

const std::vector<std::string_view> kPage1 = {
    "KVColors HELP:",
    "--------------",
    "This program is a TOOL whereby you may Define the Colours to",
    "be used by Kalvo in making your  DIR MENUS.  Use the various",
    "Keys as defined below to Create a MENU with the Colours that",
    "you like. When you like what you see,  SAVE the  Colours and",
    "tell the program  which Conference you want  to use them for",
    "when asked. REMEMBER: MAIN BOARD is Conference ZERO (0), and",
    "the DEFAULT COLOURS are Conference 9999.",
    "See the Documentation concerning Default Colors...",
    "",
    "TAB        Move to the NEXT FIELD on the screen",
    "",
    "SHIFT-TAB  Move to the PREVIOUS FIELD on the screen",
    "",
    "F1  ForeGround Colour DOWN  \\",
    "F2  ForeGroung Colour UP     \\     CHANGES THE",
    "F3  BackGround Colour Down   /     COLORS OF THE",
    "F4  BackGround Colour UP   /          FIELD",
    ""};

const std::vector<std::string_view> kPage2 = {
    "KVColors HELP:   Page 2",
    "------------------------",
    "F7  BOXCHAR Toggle (On/Off)  Takes the Box Lines OFF and",
    "         replaces them with SPACES. It makes for a nice",
    "         effect. Try it!",
    "F8  CLEAR Screen Toggle (On/Off)  When ON, will tell Kalvo",
    "         to insert a @CLS@ at the TOP of the DIR MENUs so",
    "         that the Caller will start with a fresh screen!",
    "F9  LOAD Colours that have already been defined for a Conf.",
    "         If it doesnt exist youll be notified...",
    "F10 SAVE Colours. Takes the Colours on the Screen,translates",
    "         into PCBoard (tm) @X color codes and stores them in",
    "         a file in the Current Directory. (\\KALVO) !",
    "",
    "Alt-R    Resets the Screen Colours to Black and White, turns",
    "         OFF CLEAR and NOBOXCHARS, sets CONFERENCE to NONE.",
    "         This sets up the program as though you just started",
    "Alt-L    List Colour Files. Shows you a Directory of Files",
    "         containing the COLOR definitions for Conferences.",
    ""};

// Seven lines where the other pages have twenty, so a caller has to go by the size of the vector
// and not by a fixed count.
const std::vector<std::string_view> kPage3 = {
    "KVColors HELP:    Page 3",
    "------------------------",
    "",
    "Esc      Escape Key. Cancels various Command Prompts or, if",
    "         not in a prompt, asks if you want to EXIT the prog.",
    ""};

/// The closing notice of page 3, in 15 on 0.
const std::vector<std::string_view> kNotice = {
    "IMPORTANT NOTICE:",
    "The Colours you SAVE for a Conference are used by Kalvo",
    "every time it makes the DIR MENUS of that Conference. Kalvo",
    "also puts Colours into the DIR HEADER files that it makes,",
    "so make sure that the configuration of PCBFILER specifies",
    "NO colours for the Directory Headers. To take the Colours",
    "OUT of DIR HEADER files again, you need a separate colour-",
    "stripping program: Kalvo does not remove them."};

}  // namespace

// Any number but 1 and 2 gives page 3, so 0 or 4 is no error. The reference stays valid for the
// whole run.
const std::vector<std::string_view>& HelpPage(int page) {
  return page == 1 ? kPage1 : page == 2 ? kPage2 : kPage3;
}

const std::vector<std::string_view>& HelpNotice() { return kNotice; }

// Makes each line exactly 70 wide: indent, text, then blanks. An empty text gives 70 blanks, which
// cover a longer line printed there before.
std::string HelpLine(int page, int line, std::string_view text) {
  // Line 10 of page 1 stands four columns further in than the rest.
  std::size_t indent = page == 1 && line == 10 ? 14 : 10;
  std::string shown(indent, ' ');
  shown += text;
  // Also cuts: a text over 60 characters, or 56 on the indented line, loses its end.
  shown.resize(70, ' ');
  return shown;
}

// 29 blanks and 10 characters make 39, and 31 blanks fill the line to 70, the same width as
// HelpLine gives.
std::string HelpThankYouLine() {
  std::string line(29, ' ');
  line += "Thank-You!";
  line.resize(70, ' ');
  return line;
}

}  // namespace kalvo
