/*
 * Builds the lines of a DIR menu as strings and leaves writing them to the caller. Colours come
 * from the scheme that MenuText refers to, so the scheme must outlive it. Widths are counted
 * without the @X codes, which take no column on the caller's screen. Directory, subtotal and
 * totals lines share their number columns: files begin after 47 columns and bytes after 60, so a
 * changed width in one must be matched in the others.
 */
#include "generator/menu_text.h"

#include "common/number_mask.h"
#include "common/text_helpers.h"

namespace kalvo {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The count must not be negative: it would convert to a huge size and the string constructor would
// throw.
std::string Repeat(char ch, int count) { return std::string(count, ch); }

}  // namespace

// An odd blank goes to the right: a name of 10 characters leaves 67, split into 33 before and 34
// after. A name of 77 or more gets none.
std::string CentreBoardName(std::string_view board_name) {
  std::string_view name = board_name.substr(0, 77);
  std::size_t pad = 77 - name.size();
  std::string centred(pad / 2, ' ');
  centred += name;
  centred.append(pad - pad / 2, ' ');
  return centred;
}

// The name must arrive already 77 wide, since it is placed between the sides as it is.
std::string MenuText::Top(std::string_view centred_name) const {
  // The edges of the box: lines of box characters, or blanks.
  std::string top_edge;
  std::string side;
  std::string middle_edge;
  std::string bottom_edge;
  if (scheme_.box_chars) {
    top_edge = "\xD5" + Repeat('\xCD', 77) + "\xB8";
    side = "\xB3";
    // The runs of 6, 34, 14 and 20 plus three dividers make the 77 inside the corners, and the
    // title texts below have those same four widths.
    middle_edge = "\xC6" + Repeat('\xCD', 6) + "\xD1" + Repeat('\xCD', 34) + "\xD1" +
                  Repeat('\xCD', 14) + "\xD1" + Repeat('\xCD', 20) + "\xB5";
    bottom_edge = "\xD4" + Repeat('\xCD', 6) + "\xCF" + Repeat('\xCD', 34) + "\xCF" +
                  Repeat('\xCD', 14) + "\xCF" + Repeat('\xCD', 20) + "\xBE";
  } else {
    // Blanks of the same width replace the edges, so the text between them keeps its columns.
    top_edge = middle_edge = bottom_edge = Repeat(' ', 79);
    side = " ";
  }
  const std::string& box = Code(kBoxTop);
  const std::string& titles = Code(kBoxTitles);
  std::string out;
  out.reserve(600);
  out.append(box).append(top_edge).append(kNormalCode).append(kLineEnd);
  out.append(box).append(side).append(Code(kBbsName)).append(centred_name);
  out.append(box).append(side).append(kNormalCode).append(kLineEnd);
  out.append(box).append(middle_edge).append(kNormalCode).append(kLineEnd);
  // The box colour is set again before each side, because the title colour would otherwise run on
  // into it.
  out.append(box).append(side).append(titles).append(" Dir #");
  out.append(box).append(side).append(titles).append(" Description                      ");
  out.append(box).append(side).append(titles).append("     Files    ");
  out.append(box).append(side).append(titles).append("        Bytes       ");
  out.append(box).append(side).append(kNormalCode).append(kLineEnd);
  out.append(box).append(bottom_edge).append(kNormalCode).append(kLineEnd);
  out.append("@X07 ").append(kLineEnd);
  return out;
}

void MenuText::AppendDirectoryLine(std::string& out, int number, std::string_view description,
                                   double files, double bytes) const {
  out.append(Code(kDirNumber));
  // Number 0 prints no number; its 8 blanks equal the 3 blanks, 3 digits and ". " of the other
  // branch, which keeps the description in place.
  if (number == 0) {
    out.append(8, ' ');
  } else {
    out.append(3, ' ');
    AppendMask(out, number, kMask3);
    out.append(". ");
  }
  out.append(Code(kDescription)).append(" ").append(description);
  out.append(Code(kFiles)).append(3, ' ');
  AppendMask(out, files, kMask7);
  out.append(4, ' ');
  out.append(Code(kBytes)).append(2, ' ');
  AppendMask(out, bytes, kMask13);
  out.append(6, ' ');
  out.append(kNormalCode).append(kLineEnd);
}

std::string MenuText::SubtotalLine(std::string_view label, double files, double bytes) const {
  // Both choices are 39 wide: the default is 12 characters and 27 blanks. With the 8 blanks before
  // it, that puts the file count in its column.
  std::string shown = label.empty() ? " (SubTotals)" + Repeat(' ', 27) : FitWidth(label, 39);
  std::string out;
  out.append(kNormalCode).append(8, ' ').append(Code(kSubtotal)).append(shown);
  out.append(FormatMask(files, kMask7)).append(6, ' ').append(FormatMask(bytes, kMask13));
  out.append(kNormalCode).append(kLineEnd);
  return out;
}

std::string MenuText::TextLine(std::string_view text) const {
  std::string out = Code(kMenuText);
  out.append(text);
  // The test also guards the subtraction, which would wrap round for a longer text. Such a text is
  // not cut.
  if (text.size() < 79) out.append(79 - text.size(), ' ');
  out.append(kNormalCode).append(kLineEnd);
  return out;
}

std::string MenuText::BlankLine() { return "@X07 \r\n"; }

std::string MenuText::Totals(double files, double bytes) const {
  const std::string& frame = Code(kBoxBottom);
  std::string out = "@X07 \r\n";
  out.append(kNormalCode).append(6, ' ').append(frame).append("\xDA");
  out.append(68, '\xC4').append("\xBF").append(kNormalCode).append(kLineEnd);
  out.append(kNormalCode).append(6, ' ').append(frame).append("\xB3").append(Code(kTotals));
  // The inside adds up to the 68 of the edges: 8 for the label, 32 blanks, 7 for files, 6 blanks,
  // 13 for bytes and 2 blanks.
  out.append("  Totals").append(32, ' ').append(FormatMask(files, kMask7)).append(6, ' ');
  out.append(FormatMask(bytes, kMask13)).append(2, ' ').append(frame).append("\xB3");
  out.append(kNormalCode).append(kLineEnd);
  out.append(kNormalCode).append(6, ' ').append(frame).append("\xC0");
  out.append(68, '\xC4').append("\xD9").append(kNormalCode).append(kLineEnd);
  return out;
}

}  // namespace kalvo
