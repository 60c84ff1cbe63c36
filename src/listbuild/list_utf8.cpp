#include "listbuild/list_utf8.h"

#include <array>
#include <cstring>

#include "platform/screen/cp437.h"

namespace kalvo {

namespace {

/// The first byte that becomes another character: 7Fh, the house.
constexpr unsigned char kFirstConverted = 0x7F;

/// The UTF-8 form of each byte from 7Fh, taken once from the suite's CP437
/// table, with its length: a lookup for every byte of a list of many
/// megabytes.
struct Utf8Forms {
  std::array<std::array<char, kMaxUtf8BytesPerListByte>, 256 - kFirstConverted> bytes{};
  std::array<unsigned char, 256 - kFirstConverted> length{};

  Utf8Forms() {
    for (unsigned byte = kFirstConverted; byte < 256; ++byte) {
      const char* glyph = cp437::Glyph(static_cast<unsigned char>(byte));
      const std::size_t size = std::strlen(glyph);
      std::memcpy(bytes[byte - kFirstConverted].data(), glyph, size);
      length[byte - kFirstConverted] = static_cast<unsigned char>(size);
    }
  }
};

const Utf8Forms& Forms() {
  static const Utf8Forms forms;
  return forms;
}

}  // namespace

char* ListBytesToUtf8(std::string_view cp437, char* out) {
  const Utf8Forms& forms = Forms();
  const char* from = cp437.data();
  const char* const end = from + cp437.size();
  while (from < end) {
    // Most of a list is ASCII: it goes over in runs.
    const char* run = from;
    while (from < end && static_cast<unsigned char>(*from) < kFirstConverted) ++from;
    std::memcpy(out, run, static_cast<std::size_t>(from - run));
    out += from - run;
    for (; from < end && static_cast<unsigned char>(*from) >= kFirstConverted; ++from) {
      const unsigned index = static_cast<unsigned char>(*from) - kFirstConverted;
      // Three bytes are copied whatever the length: the next ones write
      // over what is not part of it.
      std::memcpy(out, forms.bytes[index].data(), kMaxUtf8BytesPerListByte);
      out += forms.length[index];
    }
  }
  return out;
}

}  // namespace kalvo
