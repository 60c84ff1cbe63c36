// DOS names and wildcard patterns, as directory searches match them: the
// input is a pattern and a name, split at its first NUL or line end.
#include <string>

#include "fuzz_support.h"
#include "platform/dos/wildcard.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using kalvo::fuzz::Check;
  std::string_view text = kalvo::fuzz::AsText(data, size);
  std::size_t cut = text.find_first_of(std::string_view("\0\n", 2));
  std::string_view pattern = text.substr(0, cut);
  std::string_view name = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
  kalvo::MatchDosWildcard(pattern, name);
  kalvo::IsDosName83(pattern);
  Check(kalvo::DosNamesEqual(name, kalvo::DosUpper(name)), "a name differs from its upper case");
  if (kalvo::IsDosName83(name)) {
    // A name matches itself in either case, and every name matches "*.*".
    Check(kalvo::MatchDosWildcard(name, name), "a name does not match itself");
    Check(kalvo::MatchDosWildcard(kalvo::DosUpper(name), name),
          "a name does not match in capitals");
    Check(kalvo::MatchDosWildcard("*.*", name), "a name does not match *.*");
  }
  return 0;
}
