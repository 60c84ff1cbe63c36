// The inserter's readings: the menu line and the records of a
// configuration file, the work list KALVO.INC they become and read back
// from, and the operator's answer that selects conferences.
#include <string>

#include "common/conference_selection.h"
#include "common/text_helpers.h"
#include "fuzz_support.h"
#include "inserter/work_item.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using kalvo::fuzz::Check;
  std::vector<std::string_view> lines = kalvo::fuzz::SplitLines(kalvo::fuzz::AsText(data, size));
  const std::string header_path =
      lines.empty() ? std::string("\\") : kalvo::HeaderPathOfMenuLine(lines[0]);
  Check(!header_path.empty() && header_path.back() == '\\', "a header path without its backslash");
  int ordinal = 0;
  for (std::string_view line : lines) {
    // The line as a record of a configuration file: its work item reads
    // back as written.
    std::string dir_path;
    if (kalvo::DirPathOfRecord(line, &dir_path)) {
      ++ordinal;
      std::string item_line = kalvo::WorkItem::Line(header_path, "CONF0012.CFG", ordinal, dir_path);
      kalvo::WorkItem item = kalvo::WorkItem::Parse(item_line);
      Check(item.dir_path == dir_path, "the DIR path of a work item reads back otherwise");
      Check(item.ConferenceText() == "0012", "the conference of a work item reads back otherwise");
      Check(item.Ordinal() == kalvo::DirectoryText(ordinal), "the ordinal reads back otherwise");
      Check(item.FilespecLine() == "%" + item.header_filespec, "a filespec line without its %");
    }
    // The line as KALVO.INC holds it, perhaps edited by hand.
    kalvo::WorkItem item = kalvo::WorkItem::Parse(line);
    item.BackupName();
    item.TemporaryName();
    item.ConferenceText();
    // The line as an answer on the selection screen.
    std::string selection = kalvo::SelectionFromAnswer(line);
    if (selection != "9999" && selection != "0000") {
      Check(selection.size() % 5 == 0, "a selection not made of /nnnn items");
      for (std::size_t i = 0; i < selection.size(); i += 5) {
        Check(selection[i] == '/', "a selection item without its /");
        Check(kalvo::SelectionChooses(selection, selection.substr(i + 1, 4)),
              "a selected conference is not chosen");
      }
    }
  }
  return 0;
}
