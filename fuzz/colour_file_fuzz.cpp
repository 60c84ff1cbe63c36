// A conference colour file, read line by line as the generator and the
// colour editor read it: every code that comes out is valid, and the file
// written from the result reads back as the same scheme.
#include <string>

#include "common/colour_code.h"
#include "common/colour_file.h"
#include "fuzz_support.h"

namespace {

using kalvo::fuzz::Check;

kalvo::ColourScheme ReadScheme(std::string_view text) {
  kalvo::ColourScheme scheme;
  scheme.clear_screen = false;
  scheme.box_chars = true;
  for (std::string_view line : kalvo::fuzz::SplitLines(text)) kalvo::ApplyColourLine(line, &scheme);
  kalvo::CheckSchemeCodes(&scheme);
  return scheme;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  kalvo::ColourScheme scheme = ReadScheme(kalvo::fuzz::AsText(data, size));
  for (const std::string& code : scheme.codes) {
    std::string checked = code;
    Check(kalvo::CheckColourCode(checked) && checked == code, "a stored code is not valid");
    kalvo::ColourPair pair = kalvo::ColourCodeToPair(code);
    Check(kalvo::ColourPairToCode(pair.foreground, pair.background) == code,
          "a code does not survive its colour pair");
  }
  kalvo::DateTime now{2026, 12, 24, 9, 30, 0};
  kalvo::ColourScheme again = ReadScheme(kalvo::ColourFileText(scheme, now));
  Check(again.codes == scheme.codes, "the written codes read back otherwise");
  Check(again.clear_screen == scheme.clear_screen, "the clear switch reads back otherwise");
  Check(again.box_chars == scheme.box_chars, "the box switch reads back otherwise");
  return 0;
}
