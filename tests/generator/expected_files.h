// The menu and header lines as the board's callers must get them, written
// out from their layout for the tests to compare whole files with.
#pragma once

#include <string>

#include "board_fixture.h"

namespace kalvo::testing {

/// The eleven codes in the order the tests name them.
struct Codes {
  // Eight of the eleven defaults are @X07, so with an untouched Codes a swap among those eight
  // does not show in a comparison. A test that has to tell them apart must give them different
  // values.
  std::string box = "@X17", name = "@X47", titles = "@X37", number = "@X07", desc = "@X07",
              files = "@X07", bytes = "@X07", bottom = "@X07", totals = "@X07", subtotal = "@X07",
              text = "@X07";
};

// An odd space goes to the right: a name of 6 characters leaves 71, split into 35 before it and 36
// after. The name may have at most 77 characters, since a longer one makes pad negative.
inline std::string Centred77(const std::string& name) {
  int pad = 77 - static_cast<int>(name.size());
  return Rep(' ', pad / 2) + name + Rep(' ', pad - pad / 2);
}

/// The opening codes and the box at the top of a menu.
inline std::string MenuTop(const Codes& c, const std::string& board, bool clear = false,
                           bool box_chars = true) {
  // Without box characters each of them becomes a space and the ruled rows become 79 spaces, so
  // the width and number of the rows stay the same.
  const std::string side = box_chars ? "\xB3" : " ";
  const std::string top = box_chars ? "\xD5" + Rep('\xCD', 77) + "\xB8" : Rep(' ', 79);
  // The runs of 6, 34, 14 and 20 are the widths of the four title cells below. With three joints
  // and two ends they make 79, so a changed cell needs the same change here and in the bottom row.
  const std::string middle = box_chars
                                 ? "\xC6" + Rep('\xCD', 6) + "\xD1" + Rep('\xCD', 34) + "\xD1" +
                                       Rep('\xCD', 14) + "\xD1" + Rep('\xCD', 20) + "\xB5"
                                 : Rep(' ', 79);
  const std::string bottom = box_chars
                                 ? "\xD4" + Rep('\xCD', 6) + "\xCF" + Rep('\xCD', 34) + "\xCF" +
                                       Rep('\xCD', 14) + "\xCF" + Rep('\xCD', 20) + "\xBE"
                                 : Rep(' ', 79);
  std::string out = "@X00";
  if (clear) out += "@X07@CLS@@XFF";
  out += Lines({
      c.box + top + "@X07",
      c.box + side + c.name + Centred77(board) + c.box + side + "@X07",
      c.box + middle + "@X07",
      c.box + side + c.titles + " Dir #" + c.box + side + c.titles + " Description" + Rep(' ', 22) +
          c.box + side + c.titles + "     Files    " + c.box + side + c.titles +
          "        Bytes       " + c.box + side + "@X07",
      c.box + bottom + "@X07",
      "@X07 ",
  });
  return out;
}

/// A directory line; `number_field` is the 8 characters before the
/// description, `files` and `bytes` already in their 7 and 13 positions.
inline std::string MenuDir(const Codes& c, const std::string& number_field,
                           const std::string& desc35, const std::string& files7,
                           const std::string& bytes13) {
  // The visible text is 79 wide, with the files in columns 48 to 54 and the bytes in 61 to 73. The
  // arguments are not padded here, so one of the wrong length shifts what follows it.
  return c.number + number_field + c.desc + " " + desc35 + c.files + "   " + files7 + "    " +
         c.bytes + "  " + bytes13 + "      @X07\r\n";
}

inline std::string MenuSubtotal(const Codes& c, const std::string& label39,
                                const std::string& files7, const std::string& bytes13) {
  // The 8 spaces and the 39 of the label put the files at column 48, and the 6 spaces after them
  // put the bytes at 61, under the same columns as in MenuDir.
  return "@X07" + Rep(' ', 8) + c.subtotal + label39 + files7 + "      " + bytes13 + "@X07\r\n";
}

inline std::string MenuTotals(const Codes& c, const std::string& files7,
                              const std::string& bytes13) {
  // The inside of the box is 68 wide: 8 for the title, 32 spaces, 7, 6, 13 and 2. As the box
  // starts in column 7, the counts again stand at columns 48 and 61. The closing @XFF stays
  // outside Lines because no line end follows it.
  return Lines({
             "@X07 ",
             "@X07      " + c.bottom + "\xDA" + Rep('\xC4', 68) + "\xBF@X07",
             "@X07      " + c.bottom + "\xB3" + c.totals + "  Totals" + Rep(' ', 32) + files7 +
                 "      " + bytes13 + "  " + c.bottom + "\xB3@X07",
             "@X07      " + c.bottom + "\xC0" + Rep('\xC4', 68) + "\xD9@X07",
         }) +
         "@XFF";
}

/// A whole header file; `number3` is the "###" field, `date_time` the 18
/// characters after " Updated: " ("12/22/26  02:30 pm").
inline std::string HeaderFile(const Codes& c, const std::string& header_text,
                              const std::string& board, const std::string& number3,
                              const std::string& desc35, const std::string& files7,
                              const std::string& bytes13, const std::string& date_time) {
  const std::string v = c.box + "\xB3";
  const std::string t = c.titles;
  // An empty header text adds no line at all, not even a blank one.
  std::string out = header_text.empty() ? "" : header_text + "\r\n";
  // This box is 76 wide inside, one less than the menu's, so the centred name loses its last
  // character. That is a space for names up to 76 characters. In the rules between rows, \xC1 ends
  // a divider from above and \xC2 starts one for the row below.
  out += Lines({
      c.box + "\xD5" + Rep('\xCD', 76) + "\xB8@X07",
      v + c.name + Centred77(board).substr(0, 76) + v + "@X07",
      c.box + "\xC6" + Rep('\xCD', 8) + "\xD1" + Rep('\xCD', 67) + "\xB5@X07",
      v + t + " Dir" + number3 + " " + v + t + desc35 + Rep(' ', 32) + v + "@X07",
      c.box + "\xC3" + Rep('\xC4', 8) + "\xC1" + Rep('\xC4', 14) + "\xC2" + Rep('\xC4', 21) +
          "\xC2" + Rep('\xC4', 30) + "\xB4@X07",
      v + t + " # of Files: " + files7 + "   " + v + t + " Bytes:" + bytes13 + " " + v + t +
          " Updated: " + date_time + "  " + v + "@X07",
      c.box + "\xC3" + Rep('\xC4', 12) + "\xC2" + Rep('\xC4', 8) + "\xC2\xC4\xC1" + Rep('\xC4', 7) +
          "\xC2" + Rep('\xC4', 13) + "\xC1" + Rep('\xC4', 30) + "\xB4@X07",
      v + t + "  Filename  " + v + t + "  Size  " + v + t + "  Date   " + v + t + " Description" +
          Rep(' ', 32) + v + "@X07",
      c.box + "\xC0" + Rep('\xC4', 12) + "\xC1" + Rep('\xC4', 8) + "\xC1" + Rep('\xC4', 9) +
          "\xC1" + Rep('\xC4', 44) + "\xD9@X07",
  });
  return out;
}

}  // namespace kalvo::testing
