/*
 * Builds the escaped copy in one pass, with no state kept between calls.
 */
#include "platform/dos/visible_bytes.h"

namespace kalvo {

std::string VisibleBytes(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // A signed char from 0x80 up would be negative and wrongly escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F && c != '<') {
      out += c;
      continue;
    }
    out += "<0x";
    // High digit first: 0x1B gives "1", then "B".
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
    out += '>';
  }
  return out;
}

}  // namespace kalvo
