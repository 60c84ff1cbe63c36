// The viewer's renderer of display files ("@X" codes, "@CLS@", Ctrl-Z at
// the end): a file cut into blocks anywhere shows as the whole file does,
// and the plain form is valid UTF-8 without an escape code. The first byte
// seeds where the blocks are cut.
#include <string>

#include "common/render.h"
#include "fuzz_support.h"

namespace {

using kalvo::fuzz::Check;

std::string RenderInBlocks(std::string_view file, kalvo::RenderMode mode, unsigned seed) {
  kalvo::DisplayRenderer renderer(mode);
  std::string out;
  std::size_t at = 0;
  while (at < file.size()) {
    seed = seed * 1103515245u + 12345u;
    std::size_t length = std::min<std::size_t>(file.size() - at, (seed >> 16) % 9);
    renderer.Feed(file.substr(at, length), &out);
    at += length;
  }
  renderer.Finish(&out);
  return out;
}

bool ValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC2 ? 2
                                        : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t j = 1; j < length; ++j) {
      if ((static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view file = kalvo::fuzz::AsText(data + 1, size - 1);
  for (kalvo::RenderMode mode : {kalvo::RenderMode::kColour, kalvo::RenderMode::kPlain}) {
    std::string whole = kalvo::RenderDisplayFile(file, mode);
    Check(RenderInBlocks(file, mode, data[0]) == whole, "the output depends on the blocks");
    if (mode == kalvo::RenderMode::kPlain) {
      Check(ValidUtf8(whole), "plain output that is not UTF-8");
      Check(whole.find('\x1b') == std::string::npos, "an escape code in plain output");
    }
  }
  return 0;
}
