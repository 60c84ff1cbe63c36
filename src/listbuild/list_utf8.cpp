#include "listbuild/list_utf8.h"

#include <array>
#include <bit>
#include <cstdint>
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

/// The first byte from `from` on that is converted, or `end`. Most of a
/// list is ASCII: it is looked at eight bytes at a time.
const char* NextConverted(const char* from, const char* end) {
  static_assert(std::endian::native == std::endian::little);
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kTopBits = 0x8080808080808080;
  for (; end - from >= 8; from += 8) {
    std::uint64_t word;
    std::memcpy(&word, from, sizeof word);
    // A byte from 7Fh up has its top bit set, or gets it when one is
    // added; the carry out of a byte FFh marks only bytes after it.
    const std::uint64_t converted = (word | (word + kOnes)) & kTopBits;
    if (converted != 0) return from + __builtin_ctzll(converted) / 8;
  }
  while (from < end && static_cast<unsigned char>(*from) < kFirstConverted) ++from;
  return from;
}

}  // namespace

char* ListBytesToUtf8(std::string_view cp437, char* out) {
  const Utf8Forms& forms = Forms();
  const char* from = cp437.data();
  const char* const end = from + cp437.size();
  while (from < end) {
    const char* run = from;
    from = NextConverted(from, end);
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
