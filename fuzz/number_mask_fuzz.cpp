// The number masks of the menu and header files, on any value a count
// can take (the first eight bytes, as a double: NaN and infinities too)
// and any mask of "#" and ",".
#include <cmath>
#include <cstring>
#include <string>

#include "common/basic_value.h"
#include "common/number_mask.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using kalvo::fuzz::Check;
  if (size < 8) return 0;
  double value;
  std::memcpy(&value, data, 8);
  std::string mask;
  for (std::size_t i = 8; i < size && mask.size() < 40; ++i) mask += (data[i] & 1) ? ',' : '#';
  if (mask.empty()) mask = "###";
  std::string text = kalvo::FormatMask(value, mask);
  // A value that fits is right-aligned in the mask's width; one that does
  // not is marked with "%".
  Check(text.size() == mask.size() || text[0] == '%', "a fitting value not in the mask's width");
  if (std::isfinite(value) && std::fabs(value) < 1e15) {
    // What the configuration file stores reads back as the same whole number.
    std::string whole = kalvo::WholeNumberText(value);
    Check(kalvo::BasicValue(whole) == std::round(value), "a count does not read back");
  }
  // The same bytes as the text of a number field.
  kalvo::WholeNumberText(kalvo::BasicValue(kalvo::fuzz::AsText(data, size)));
  return 0;
}
