#include "platform/screen/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kalvo::cp437 {

namespace {

// One entry per byte: the glyph the PC screen shows for it, as UTF-8.
// 01h-1Fh and 7Fh are the symbols of the PC's character generator, not
// control codes: a program that prints them shows these pictures.
constexpr std::array<const char*, 256> kGlyphs = {
    " ",       // 00   null, shown as a blank
    "\u263A",  // 01 ☺ white smiling face
    "\u263B",  // 02 ☻ black smiling face
    "\u2665",  // 03 ♥ black heart suit
    "\u2666",  // 04 ♦ black diamond suit
    "\u2663",  // 05 ♣ black club suit
    "\u2660",  // 06 ♠ black spade suit
    "\u2022",  // 07 • bullet
    "\u25D8",  // 08 ◘ inverse bullet
    "\u25CB",  // 09 ○ white circle
    "\u25D9",  // 0A ◙ inverse white circle
    "\u2642",  // 0B ♂ male sign
    "\u2640",  // 0C ♀ female sign
    "\u266A",  // 0D ♪ eighth note
    "\u266B",  // 0E ♫ beamed eighth notes
    "\u263C",  // 0F ☼ white sun with rays
    "\u25BA",  // 10 ► black right-pointing pointer
    "\u25C4",  // 11 ◄ black left-pointing pointer
    "\u2195",  // 12 ↕ up down arrow
    "\u203C",  // 13 ‼ double exclamation mark
    "\u00B6",  // 14 ¶ pilcrow sign
    "\u00A7",  // 15 § section sign
    "\u25AC",  // 16 ▬ black rectangle
    "\u21A8",  // 17 ↨ up down arrow with base
    "\u2191",  // 18 ↑ upwards arrow
    "\u2193",  // 19 ↓ downwards arrow
    "\u2192",  // 1A → rightwards arrow
    "\u2190",  // 1B ← leftwards arrow
    "\u221F",  // 1C ∟ right angle
    "\u2194",  // 1D ↔ left right arrow
    "\u25B2",  // 1E ▲ black up-pointing triangle
    "\u25BC",  // 1F ▼ black down-pointing triangle
    " ",       // 20   space
    "!",       // 21 ! exclamation mark
    "\"",      // 22 " quotation mark
    "#",       // 23 # number sign
    "$",       // 24 $ dollar sign
    "%",       // 25 % percent sign
    "&",       // 26 & ampersand
    "'",       // 27 ' apostrophe
    "(",       // 28 ( left parenthesis
    ")",       // 29 ) right parenthesis
    "*",       // 2A * asterisk
    "+",       // 2B + plus sign
    ",",       // 2C , comma
    "-",       // 2D - hyphen-minus
    ".",       // 2E . full stop
    "/",       // 2F / solidus
    "0",       // 30 0 digit zero
    "1",       // 31 1 digit one
    "2",       // 32 2 digit two
    "3",       // 33 3 digit three
    "4",       // 34 4 digit four
    "5",       // 35 5 digit five
    "6",       // 36 6 digit six
    "7",       // 37 7 digit seven
    "8",       // 38 8 digit eight
    "9",       // 39 9 digit nine
    ":",       // 3A : colon
    ";",       // 3B ; semicolon
    "<",       // 3C < less-than sign
    "=",       // 3D = equals sign
    ">",       // 3E > greater-than sign
    "?",       // 3F ? question mark
    "@",       // 40 @ commercial at
    "A",       // 41 A latin capital letter a
    "B",       // 42 B latin capital letter b
    "C",       // 43 C latin capital letter c
    "D",       // 44 D latin capital letter d
    "E",       // 45 E latin capital letter e
    "F",       // 46 F latin capital letter f
    "G",       // 47 G latin capital letter g
    "H",       // 48 H latin capital letter h
    "I",       // 49 I latin capital letter i
    "J",       // 4A J latin capital letter j
    "K",       // 4B K latin capital letter k
    "L",       // 4C L latin capital letter l
    "M",       // 4D M latin capital letter m
    "N",       // 4E N latin capital letter n
    "O",       // 4F O latin capital letter o
    "P",       // 50 P latin capital letter p
    "Q",       // 51 Q latin capital letter q
    "R",       // 52 R latin capital letter r
    "S",       // 53 S latin capital letter s
    "T",       // 54 T latin capital letter t
    "U",       // 55 U latin capital letter u
    "V",       // 56 V latin capital letter v
    "W",       // 57 W latin capital letter w
    "X",       // 58 X latin capital letter x
    "Y",       // 59 Y latin capital letter y
    "Z",       // 5A Z latin capital letter z
    "[",       // 5B [ left square bracket
    "\\",      // 5C \ reverse solidus
    "]",       // 5D ] right square bracket
    "^",       // 5E ^ circumflex accent
    "_",       // 5F _ low line
    "`",       // 60 ` grave accent
    "a",       // 61 a latin small letter a
    "b",       // 62 b latin small letter b
    "c",       // 63 c latin small letter c
    "d",       // 64 d latin small letter d
    "e",       // 65 e latin small letter e
    "f",       // 66 f latin small letter f
    "g",       // 67 g latin small letter g
    "h",       // 68 h latin small letter h
    "i",       // 69 i latin small letter i
    "j",       // 6A j latin small letter j
    "k",       // 6B k latin small letter k
    "l",       // 6C l latin small letter l
    "m",       // 6D m latin small letter m
    "n",       // 6E n latin small letter n
    "o",       // 6F o latin small letter o
    "p",       // 70 p latin small letter p
    "q",       // 71 q latin small letter q
    "r",       // 72 r latin small letter r
    "s",       // 73 s latin small letter s
    "t",       // 74 t latin small letter t
    "u",       // 75 u latin small letter u
    "v",       // 76 v latin small letter v
    "w",       // 77 w latin small letter w
    "x",       // 78 x latin small letter x
    "y",       // 79 y latin small letter y
    "z",       // 7A z latin small letter z
    "{",       // 7B { left curly bracket
    "|",       // 7C | vertical line
    "}",       // 7D } right curly bracket
    "~",       // 7E ~ tilde
    "\u2302",  // 7F ⌂ house
    "\u00C7",  // 80 Ç latin capital letter c with cedilla
    "\u00FC",  // 81 ü latin small letter u with diaeresis
    "\u00E9",  // 82 é latin small letter e with acute
    "\u00E2",  // 83 â latin small letter a with circumflex
    "\u00E4",  // 84 ä latin small letter a with diaeresis
    "\u00E0",  // 85 à latin small letter a with grave
    "\u00E5",  // 86 å latin small letter a with ring above
    "\u00E7",  // 87 ç latin small letter c with cedilla
    "\u00EA",  // 88 ê latin small letter e with circumflex
    "\u00EB",  // 89 ë latin small letter e with diaeresis
    "\u00E8",  // 8A è latin small letter e with grave
    "\u00EF",  // 8B ï latin small letter i with diaeresis
    "\u00EE",  // 8C î latin small letter i with circumflex
    "\u00EC",  // 8D ì latin small letter i with grave
    "\u00C4",  // 8E Ä latin capital letter a with diaeresis
    "\u00C5",  // 8F Å latin capital letter a with ring above
    "\u00C9",  // 90 É latin capital letter e with acute
    "\u00E6",  // 91 æ latin small letter ae
    "\u00C6",  // 92 Æ latin capital letter ae
    "\u00F4",  // 93 ô latin small letter o with circumflex
    "\u00F6",  // 94 ö latin small letter o with diaeresis
    "\u00F2",  // 95 ò latin small letter o with grave
    "\u00FB",  // 96 û latin small letter u with circumflex
    "\u00F9",  // 97 ù latin small letter u with grave
    "\u00FF",  // 98 ÿ latin small letter y with diaeresis
    "\u00D6",  // 99 Ö latin capital letter o with diaeresis
    "\u00DC",  // 9A Ü latin capital letter u with diaeresis
    "\u00A2",  // 9B ¢ cent sign
    "\u00A3",  // 9C £ pound sign
    "\u00A5",  // 9D ¥ yen sign
    "\u20A7",  // 9E ₧ peseta sign
    "\u0192",  // 9F ƒ latin small letter f with hook
    "\u00E1",  // A0 á latin small letter a with acute
    "\u00ED",  // A1 í latin small letter i with acute
    "\u00F3",  // A2 ó latin small letter o with acute
    "\u00FA",  // A3 ú latin small letter u with acute
    "\u00F1",  // A4 ñ latin small letter n with tilde
    "\u00D1",  // A5 Ñ latin capital letter n with tilde
    "\u00AA",  // A6 ª feminine ordinal indicator
    "\u00BA",  // A7 º masculine ordinal indicator
    "\u00BF",  // A8 ¿ inverted question mark
    "\u2310",  // A9 ⌐ reversed not sign
    "\u00AC",  // AA ¬ not sign
    "\u00BD",  // AB ½ vulgar fraction one half
    "\u00BC",  // AC ¼ vulgar fraction one quarter
    "\u00A1",  // AD ¡ inverted exclamation mark
    "\u00AB",  // AE « left-pointing double angle quotation mark
    "\u00BB",  // AF » right-pointing double angle quotation mark
    "\u2591",  // B0 ░ light shade
    "\u2592",  // B1 ▒ medium shade
    "\u2593",  // B2 ▓ dark shade
    "\u2502",  // B3 │ box drawings light vertical
    "\u2524",  // B4 ┤ box drawings light vertical and left
    "\u2561",  // B5 ╡ box drawings vertical single and left double
    "\u2562",  // B6 ╢ box drawings vertical double and left single
    "\u2556",  // B7 ╖ box drawings down double and left single
    "\u2555",  // B8 ╕ box drawings down single and left double
    "\u2563",  // B9 ╣ box drawings double vertical and left
    "\u2551",  // BA ║ box drawings double vertical
    "\u2557",  // BB ╗ box drawings double down and left
    "\u255D",  // BC ╝ box drawings double up and left
    "\u255C",  // BD ╜ box drawings up double and left single
    "\u255B",  // BE ╛ box drawings up single and left double
    "\u2510",  // BF ┐ box drawings light down and left
    "\u2514",  // C0 └ box drawings light up and right
    "\u2534",  // C1 ┴ box drawings light up and horizontal
    "\u252C",  // C2 ┬ box drawings light down and horizontal
    "\u251C",  // C3 ├ box drawings light vertical and right
    "\u2500",  // C4 ─ box drawings light horizontal
    "\u253C",  // C5 ┼ box drawings light vertical and horizontal
    "\u255E",  // C6 ╞ box drawings vertical single and right double
    "\u255F",  // C7 ╟ box drawings vertical double and right single
    "\u255A",  // C8 ╚ box drawings double up and right
    "\u2554",  // C9 ╔ box drawings double down and right
    "\u2569",  // CA ╩ box drawings double up and horizontal
    "\u2566",  // CB ╦ box drawings double down and horizontal
    "\u2560",  // CC ╠ box drawings double vertical and right
    "\u2550",  // CD ═ box drawings double horizontal
    "\u256C",  // CE ╬ box drawings double vertical and horizontal
    "\u2567",  // CF ╧ box drawings up single and horizontal double
    "\u2568",  // D0 ╨ box drawings up double and horizontal single
    "\u2564",  // D1 ╤ box drawings down single and horizontal double
    "\u2565",  // D2 ╥ box drawings down double and horizontal single
    "\u2559",  // D3 ╙ box drawings up double and right single
    "\u2558",  // D4 ╘ box drawings up single and right double
    "\u2552",  // D5 ╒ box drawings down single and right double
    "\u2553",  // D6 ╓ box drawings down double and right single
    "\u256B",  // D7 ╫ box drawings vertical double and horizontal single
    "\u256A",  // D8 ╪ box drawings vertical single and horizontal double
    "\u2518",  // D9 ┘ box drawings light up and left
    "\u250C",  // DA ┌ box drawings light down and right
    "\u2588",  // DB █ full block
    "\u2584",  // DC ▄ lower half block
    "\u258C",  // DD ▌ left half block
    "\u2590",  // DE ▐ right half block
    "\u2580",  // DF ▀ upper half block
    "\u03B1",  // E0 α greek small letter alpha
    "\u00DF",  // E1 ß latin small letter sharp s
    "\u0393",  // E2 Γ greek capital letter gamma
    "\u03C0",  // E3 π greek small letter pi
    "\u03A3",  // E4 Σ greek capital letter sigma
    "\u03C3",  // E5 σ greek small letter sigma
    "\u00B5",  // E6 µ micro sign
    "\u03C4",  // E7 τ greek small letter tau
    "\u03A6",  // E8 Φ greek capital letter phi
    "\u0398",  // E9 Θ greek capital letter theta
    "\u03A9",  // EA Ω greek capital letter omega
    "\u03B4",  // EB δ greek small letter delta
    "\u221E",  // EC ∞ infinity
    "\u03C6",  // ED φ greek small letter phi
    "\u03B5",  // EE ε greek small letter epsilon
    "\u2229",  // EF ∩ intersection
    "\u2261",  // F0 ≡ identical to
    "\u00B1",  // F1 ± plus-minus sign
    "\u2265",  // F2 ≥ greater-than or equal to
    "\u2264",  // F3 ≤ less-than or equal to
    "\u2320",  // F4 ⌠ top half integral
    "\u2321",  // F5 ⌡ bottom half integral
    "\u00F7",  // F6 ÷ division sign
    "\u2248",  // F7 ≈ almost equal to
    "\u00B0",  // F8 ° degree sign
    "\u2219",  // F9 ∙ bullet operator
    "\u00B7",  // FA · middle dot
    "\u221A",  // FB √ square root
    "\u207F",  // FC ⁿ superscript latin small letter n
    "\u00B2",  // FD ² superscript two
    "\u25A0",  // FE ■ black square
    "\u00A0",  // FF   no-break space
};

char32_t DecodeUtf8(const char* s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  if (p[0] < 0x80) return p[0];
  if (p[0] < 0xE0) return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
  if (p[0] < 0xF0) return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  return ((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
}

// Code point -> byte for the glyphs that are not ASCII, sorted by code point.
using ReverseTable =
    std::array<std::pair<char32_t, unsigned char>, 256 - 1 - 95>;  // all but 00h and 20h-7Eh

const ReverseTable& Reverse() {
  static const ReverseTable table = [] {
    ReverseTable t{};
    std::size_t n = 0;
    for (int b = 1; b < 256; ++b) {
      if (b >= 0x20 && b < 0x7F) continue;  // ASCII is its own byte
      t[n++] = {DecodeUtf8(kGlyphs[b]), static_cast<unsigned char>(b)};
    }
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

}  // namespace

const char* Glyph(unsigned char byte) { return kGlyphs[byte]; }

char32_t CodePoint(unsigned char byte) { return DecodeUtf8(kGlyphs[byte]); }

int FromCodePoint(char32_t code_point) {
  if (code_point < 0x80) return static_cast<int>(code_point);
  const ReverseTable& t = Reverse();
  auto it = std::lower_bound(t.begin(), t.end(), std::make_pair(code_point, (unsigned char)0));
  if (it == t.end() || it->first != code_point) return -1;
  return it->second;
}

std::string ToUtf8(std::string_view cp437_text) {
  std::string out;
  out.reserve(cp437_text.size());
  for (unsigned char ch : cp437_text) out += kGlyphs[ch];
  return out;
}

void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace kalvo::cp437
