// The translation between CP437 and UTF-8 at the terminal: any bytes give
// valid UTF-8, and each glyph leads back to its byte.
#include <string>

#include "fuzz_support.h"
#include "platform/screen/cp437.h"

namespace {

// Decodes one UTF-8 character at `at`; returns its length, 0 when invalid.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t* code_point) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  *code_point = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    *code_point = *code_point << 6 | (next & 0x3F);
  }
  return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using kalvo::fuzz::Check;
  std::string_view bytes = kalvo::fuzz::AsText(data, size);
  std::string utf8 = kalvo::cp437::ToUtf8(bytes);
  std::size_t at = 0;
  for (char byte : bytes) {
    char32_t code_point = 0;
    std::size_t length = DecodeUtf8(utf8, at, &code_point);
    Check(length != 0, "invalid UTF-8");
    unsigned char original = static_cast<unsigned char>(byte);
    Check(code_point == kalvo::cp437::CodePoint(original), "a glyph of another code point");
    if (original != 0) {
      Check(kalvo::cp437::FromCodePoint(code_point) == original, "a glyph leads to another byte");
    }
    at += length;
  }
  Check(at == utf8.size(), "bytes left over after the last glyph");
  return 0;
}
