/*
 * Builds, in memory, the text put above a DIR listing: an optional line from a directive, then a
 * nine-row box 78 columns wide, drawn in code page 437 line characters with @X colour codes
 * between them. The colour codes take no column, so widths are counted from the visible characters
 * alone. Nothing here touches a file; the caller gets one string.
 */
#include "generator/header_text.h"

#include "common/number_mask.h"

namespace kalvo {

namespace {

// Adding 100 keeps the leading zero: 7 becomes 107 and gives "07".
std::string TwoDigits(int value) {
  std::string text = std::to_string(value + 100);
  return text.substr(text.size() - 2);
}

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kNormal = "@X07";

}  // namespace

// Hour 0 stays 0, so 0:05 gives "00:05 am", 12:05 "12:05 pm" and 13:05 "01:05 pm".
std::string ClockTime12(const DateTime& now) {
  int hour = now.hour;
  std::string suffix = hour >= 12 ? "pm" : "am";
  if (hour > 12) hour -= 12;
  return TwoDigits(hour) + ":" + TwoDigits(now.minute) + " " + suffix;
}

std::string HeaderTextFromDirective(std::string_view line) {
  if (line.size() <= 2) return "";
  std::string text(line.substr(2));
  std::size_t cls = text.find("@CLS@");
  // Only the first @CLS@ is widened, from 5 characters to 17. The cut to 80 comes after, so codes
  // count towards it: 70 characters grow to 82 and lose their last two.
  if (cls != std::string::npos) text.replace(cls, 5, "@X00@X07@CLS@@XFF");
  if (text.size() > 80) text.resize(80);
  return text;
}

std::string HeaderFileText(const ColourScheme& scheme, const HeaderFacts& facts) {
  const std::string& b = scheme.codes[kBoxTop];
  const std::string& t = scheme.codes[kBoxTitles];
  // Every cell starts with the box colour again, because the cell before it left the title or name
  // colour in force.
  const std::string v = b + "\xB3";
  std::string date = TwoDigits(facts.now.month) + "/" + TwoDigits(facts.now.day) + "/" +
                     TwoDigits(facts.now.year % 100);
  std::string out;
  out.reserve(1200);
  if (!facts.header_text.empty()) out.append(facts.header_text).append(kLineEnd);
  // 1: top edge
  out.append(b).append("\xD5").append(76, '\xCD').append("\xB8").append(kNormal).append(kLineEnd);
  // 2: board name
  out.append(v).append(scheme.codes[kBbsName]).append(facts.centred_name.substr(0, 76));
  out.append(v).append(kNormal).append(kLineEnd);
  // 3: edge under the name
  out.append(b).append("\xC6").append(8, '\xCD').append("\xD1").append(67, '\xCD');
  out.append("\xB5").append(kNormal).append(kLineEnd);
  // 4: number and description
  std::string number = facts.number == 0 ? "   " : FormatMask(facts.number, kMask3);
  out.append(v).append(t).append(" Dir").append(number).append(" ");
  // 35 characters of description and 32 blanks fill the 67 columns under the edge above; a shorter
  // description would pull the right edge in.
  out.append(v).append(t).append(facts.description).append(32, ' ');
  out.append(v).append(kNormal).append(kLineEnd);
  // 5: edge above the counts
  out.append(b).append("\xC3").append(8, '\xC4').append("\xC1").append(14, '\xC4');
  out.append("\xC2").append(21, '\xC4').append("\xC2").append(30, '\xC4').append("\xB4");
  out.append(kNormal).append(kLineEnd);
  // 6: counts and update time
  out.append(v).append(t).append(" # of Files: ").append(FormatMask(facts.files, kMask7));
  out.append(3, ' ');
  out.append(v).append(t).append(" Bytes:").append(FormatMask(facts.bytes, kMask13));
  out.append(1, ' ');
  out.append(v).append(t).append(" Updated: ").append(date).append(2, ' ');
  out.append(ClockTime12(facts.now)).append(2, ' ');
  out.append(v).append(kNormal).append(kLineEnd);
  // 7: edge above the column titles
  out.append(b).append("\xC3").append(12, '\xC4').append("\xC2").append(8, '\xC4');
  // The upward joint falls in column 25, under the downward one of row 5: 1+12+1+8+1+1 columns
  // stand before it here, 1+8+1+14 there.
  out.append("\xC2").append("\xC4").append("\xC1").append(7, '\xC4').append("\xC2");
  out.append(13, '\xC4').append("\xC1").append(30, '\xC4').append("\xB4");
  out.append(kNormal).append(kLineEnd);
  // 8: column titles of the listing
  out.append(v).append(t).append("  Filename  ");
  out.append(v).append(t).append("  Size  ");
  out.append(v).append(t).append("  Date   ");
  out.append(v).append(t).append(" Description                                ");
  out.append(v).append(kNormal).append(kLineEnd);
  // 9: bottom edge
  out.append(b).append("\xC0").append(12, '\xC4').append("\xC1").append(8, '\xC4');
  out.append("\xC1").append(9, '\xC4').append("\xC1").append(44, '\xC4').append("\xD9");
  out.append(kNormal).append(kLineEnd);
  return out;
}

}  // namespace kalvo
