// The lines of a conference configuration file after its first two: the
// directive lines (";H", ";M", ";S", ...) and the directory records, read
// and written back as the generator does, and the menu line each record
// gives.
#include <cmath>
#include <string>

#include "common/basic_value.h"
#include "common/colour_file.h"
#include "common/directory_record.h"
#include "common/text_helpers.h"
#include "fuzz_support.h"
#include "generator/header_text.h"
#include "generator/menu_text.h"

namespace {

using kalvo::fuzz::Check;

void CheckRecord(std::string_view line, const kalvo::MenuText& menu) {
  kalvo::DirectoryRecord record;
  if (!kalvo::ParseDirectoryRecord(line, &record)) return;
  Check(record.description.size() <= kalvo::kDescriptionWidth, "description wider than 35");
  std::string rebuilt = kalvo::BuildRecordLine(record);
  kalvo::DirectoryRecord again;
  Check(kalvo::ParseDirectoryRecord(rebuilt, &again), "a written record does not read back");
  Check(again.number == record.number, "the number changes when written back");
  Check(again.dir_file == record.dir_file, "the DIR file changes when written back");
  Check(again.stamp == record.stamp, "the stamp changes when written back");
  // Counts a board can hold are written as whole numbers that read back
  // exactly; a second rewrite changes nothing.
  if (std::fabs(record.files) < 1e15 && std::fabs(record.bytes) < 1e15) {
    Check(kalvo::BuildRecordLine(again) == rebuilt, "a second rewrite differs");
  }
  std::string description = kalvo::FitWidth(record.description, kalvo::kDescriptionWidth);
  std::string menu_line;
  menu.AppendDirectoryLine(menu_line, record.number, description, record.files, record.bytes);
  menu.SubtotalLine(description, record.files, record.bytes);
  menu.Totals(record.files, record.bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  static const kalvo::ColourScheme scheme;
  static const kalvo::MenuText menu(scheme);
  for (std::string_view line : kalvo::fuzz::SplitLines(kalvo::fuzz::AsText(data, size))) {
    if (!line.empty() && line[0] == ';') {
      std::string header = kalvo::HeaderTextFromDirective(line);
      Check(header.size() <= 80, "header text longer than 80");
      menu.TextLine(line.substr(std::min<std::size_t>(2, line.size())));
      continue;
    }
    CheckRecord(line, menu);
  }
  // The first lines: the board name, centred for the menu box.
  Check(kalvo::CentreBoardName(kalvo::fuzz::AsText(data, size)).size() <= 77,
        "board name wider than 77");
  return 0;
}
