// The list builder's configuration file: the settings lines up to the
// first line that is none, then the header lines it copies into the list
// without their @ codes, and the page headings the settings give.
#include <string>

#include "fuzz_support.h"
#include "listbuild/list_builder.h"
#include "listbuild/list_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using kalvo::fuzz::Check;
  kalvo::ListSettings settings;
  std::vector<std::string_view> lines = kalvo::fuzz::SplitLines(kalvo::fuzz::AsText(data, size));
  std::size_t first_entry = 0;
  while (first_entry < lines.size() && kalvo::ApplySettingsLine(lines[first_entry], &settings))
    ++first_entry;
  Check(settings.bbs_name.size() <= kalvo::kMaxBbsNameLength, "BBS name over 70");
  Check(settings.page_length >= -32768 && settings.page_length <= 32767,
        "page length outside 16 bits");
  for (std::size_t i = first_entry; i < lines.size(); ++i) {
    std::string stripped = kalvo::ListBuilder::StripAtCodes(lines[i]);
    Check(stripped.size() <= lines[i].size(), "stripping made a line longer");
    Check(stripped.find('@') == std::string::npos, "an @ left in a stripped line");
    kalvo::ReadPageLength(lines[i]);
  }
  const long long page = settings.page_length;
  std::string heading = kalvo::ListBuilder::PageHeadingLine(settings.bbs_name, page);
  Check(heading.size() >= 2 && heading[0] == '\f', "a page heading without its form feed");
  return 0;
}
