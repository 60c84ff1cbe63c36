/*
 * Converts between configuration records, work list lines and the paths one directory needs. Line
 * and Parse are a pair: the first joins header filespec and DIR path with a comma, the second
 * takes them apart again. The conference and ordinal are not stored but read back from the header
 * file's name, and the backup and temporary names are built from them.
 */
#include "inserter/work_item.h"

#include <charconv>

#include "common/board_file_names.h"
#include "common/text_helpers.h"

namespace kalvo {

// Keeps the trailing backslash, so a file name can be appended directly: C:\PCB\DIR1 gives
// C:\PCB\, and a bare DIR1 gives an empty string.
std::string DirectoryPart(std::string_view path) {
  std::size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string HeaderPathOfMenuLine(std::string_view line) {
  std::size_t comma = line.find(',');
  std::string path(comma == std::string_view::npos ? line : line.substr(comma + 1));
  // Line appends the header file name with no separator of its own, so the path has to end in one.
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

bool DirPathOfRecord(std::string_view record, std::string* dir_path) {
  std::size_t first = record.find(',');
  if (first == std::string_view::npos) return false;
  std::size_t second = record.find(',', first + 1);
  // The path counts only when a second comma closes it; on false, dir_path is left untouched.
  if (second == std::string_view::npos) return false;
  *dir_path = std::string(record.substr(first + 1, second - first - 1));
  return true;
}

WorkItem WorkItem::Parse(std::string_view line) {
  // Split at the last comma: a DIR file path never holds one (it is the
  // field between a record's first two commas), a header path may.
  std::size_t comma = line.rfind(',');
  // A line without a comma becomes all header filespec, with an empty DIR path.
  if (comma == std::string_view::npos) return WorkItem{std::string(line), std::string()};
  return WorkItem{std::string(line.substr(0, comma)), std::string(line.substr(comma + 1))};
}

std::string WorkItem::Line(std::string_view header_path, std::string_view config_name, int ordinal,
                           std::string_view dir_path) {
  std::string line(header_path);
  line += HeaderFileName(NameTextOfConfig(config_name), ordinal);
  line += ",";
  line += dir_path;
  return line;
}

std::string_view WorkItem::HeaderName() const {
  // Taken as a view first, since substr on the string itself would return a temporary and leave
  // the result dangling. The returned view is valid only while this item's header_filespec is
  // unchanged.
  std::string_view filespec = header_filespec;
  return filespec.substr(filespec.rfind('\\') + 1);  // npos + 1 is 0: all of it
}

std::string WorkItem::ConferenceText() const {
  std::string_view name = HeaderName();
  name = name.substr(0, name.find('.'));
  // Checked because substr throws when it starts past the end; a name shorter than the prefix
  // gives an empty text.
  return name.size() < kHeaderFilePrefix.size()
             ? std::string()
             : std::string(name.substr(kHeaderFilePrefix.size()));
}

std::string WorkItem::Ordinal() const {
  std::string_view name = HeaderName();
  std::size_t dot = name.find('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

int WorkItem::OrdinalNumber() const {
  const std::string ordinal = Ordinal();
  int number = 0;
  // Reads decimal digits without throwing, so 012 gives 12; an empty or non-numeric ordinal leaves
  // the 0 set above.
  std::from_chars(ordinal.data(), ordinal.data() + ordinal.size(), number);
  return number;
}

std::string WorkItem::BackupName() const {
  return DirectoryPart(dir_path) + BackupFileName(ConferenceText(), OrdinalNumber());
}

std::string WorkItem::BackupTemporaryName() const {
  // The kalvo:: is needed: inside the class, the plain name finds this member, which takes no
  // arguments.
  return DirectoryPart(dir_path) + kalvo::BackupTemporaryName(ConferenceText(), OrdinalNumber());
}

std::string WorkItem::TemporaryName() const {
  // Up to the last separator or drive colon: the DIR file's own folder.
  std::size_t end = dir_path.find_last_of("\\/:");
  // Keeps the separator itself: D:DIR1 gives D: as the folder.
  std::string folder = end == std::string::npos ? std::string() : dir_path.substr(0, end + 1);
  return folder + DirTemporaryName(ConferenceText(), OrdinalNumber());
}

}  // namespace kalvo
