/*
 * Cuts paths out of configuration lines, joins them into work list lines, and derives from a line
 * read back the names of the files used beside a DIR file. Line and Parse must stay a pair: what
 * one joins with a comma the other splits. The later names rest on the fixed-width end of the
 * header filespec, so a change to that file name's form must be carried into the character counts
 * here.
 */
#include "inserter/work_item.h"

#include "common/board_file_names.h"
#include "common/text_helpers.h"

namespace kalvo {

std::string DirectoryPart(std::string_view path) {
  std::size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string HeaderPathOfMenuLine(std::string_view line) {
  std::size_t comma = line.find(',');
  std::string path(comma == std::string_view::npos ? line : line.substr(comma + 1));
  // The empty test must come first, since back() needs a character; an empty field becomes a lone
  // backslash.
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

bool DirPathOfRecord(std::string_view record, std::string* dir_path) {
  std::size_t first = record.find(',');
  if (first == std::string_view::npos) return false;
  std::size_t second = record.find(',', first + 1);
  // On failure dir_path keeps its old value. Two adjacent commas pass and give an empty path.
  if (second == std::string_view::npos) return false;
  *dir_path = std::string(record.substr(first + 1, second - first - 1));
  return true;
}

WorkItem WorkItem::Parse(std::string_view line) {
  // Split at the last comma: a DIR file path never holds one (it is the
  // field between a record's first two commas), a header path may.
  std::size_t comma = line.rfind(',');
  if (comma == std::string_view::npos) return WorkItem{std::string(line), std::string()};
  return WorkItem{std::string(line.substr(0, comma)), std::string(line.substr(comma + 1))};
}

std::string WorkItem::Line(std::string_view header_path, std::string_view conference_text,
                           int ordinal, std::string_view dir_path) {
  std::string line(header_path);
  line += HeaderFileName(conference_text, ordinal);
  line += ",";
  line += dir_path;
  return line;
}

std::string WorkItem::Tail(std::size_t count) const {
  return header_filespec.size() <= count ? header_filespec
                                         : header_filespec.substr(header_filespec.size() - count);
}

std::string WorkItem::ConferenceText() const {
  // For "KLV0005.003" the four characters from index 3 are "0005". The length test keeps substr
  // from throwing on a shorter filespec.
  std::string tail = Tail(11);
  return tail.size() < 11 ? std::string() : tail.substr(3, 4);
}

std::string WorkItem::Ordinal() const { return Tail(3); }

std::string WorkItem::BackupName() const {
  return DirectoryPart(dir_path) + std::string(kBackupFilePrefix) + Tail(8);
}

std::string WorkItem::BackupTemporaryName() const {
  return DirectoryPart(dir_path) + "DBKT" + Tail(8);
}

std::string WorkItem::TemporaryName() const {
  // Up to the last separator or drive colon: the DIR file's own folder.
  std::size_t end = dir_path.find_last_of("\\/:");
  std::string folder = end == std::string::npos ? std::string() : dir_path.substr(0, end + 1);
  return folder + "DNEW" + Tail(8);
}

}  // namespace kalvo
