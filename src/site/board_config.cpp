/*
 * Reads a conference configuration file into a Conference and derives the names that depend on it.
 * ReadConference takes the first two lines by position, then turns each later line that parses
 * into a Directory, numbering it and adding its counts to the totals. It appends and adds, so it
 * needs a fresh Conference.
 */
#include "site/board_config.h"

#include <set>

#include "common/board_file_names.h"
#include "common/text_helpers.h"
#include "platform/dos/dos_error.h"
#include "site/site_names.h"

namespace kalvo::site {

int ConferenceNumberOfConfig(const std::string& config_name) {
  const std::size_t slash = config_name.find_last_of("\\/:");
  const std::string text =
      NameTextOfConfig(slash == std::string::npos ? config_name : config_name.substr(slash + 1));
  // Four digits at most keep the number within 9999, so the sum below cannot overflow. A text of
  // "0012" gives 12.
  if (text.empty() || text.size() > 4) return -1;
  int number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

int ReadConference(DosFiles& files, const std::string& config_name, Conference* conference) {
  conference->config_name = config_name;
  conference->number = ConferenceNumberOfConfig(config_name);
  const std::size_t slash = config_name.find_last_of("\\/:");
  conference->name_text =
      NameTextOfConfig(slash == std::string::npos ? config_name : config_name.substr(slash + 1));
  std::unique_ptr<DosFile> file;
  if (int error = files.OpenRead(config_name, &file)) return error;
  std::string line;
  int line_number = 0;
  std::set<int> numbers;
  int ordinal = 0;
  for (;;) {
    const int error = file->ReadLine(&line);
    // The end of the file is the normal way out; another error leaves the records read so far in
    // place.
    if (error == dos::kInputPastEnd) break;
    if (error != 0) return error;
    ++line_number;
    if (line_number == 1) {
      conference->name = std::string(TrimRight(line));
      continue;
    }
    if (line_number == 2) {
      // As the generator reads it: the menu path up to the first comma,
      // the header path after it.
      const std::size_t comma = line.find(',');
      conference->menu_path = line.substr(0, comma);
      if (comma != std::string::npos) conference->header_path = line.substr(comma + 1);
      continue;
    }
    if (!line.empty() && line[0] == ';') continue;
    Directory directory;
    if (!ParseDirectoryRecord(line, &directory.record)) continue;
    directory.ordinal = ++ordinal;
    const int number = directory.record.number;
    // The insert succeeds only for the first record with this number, which tells DirectoryKey
    // whether the number is a repeat.
    directory.key = DirectoryKey(number, numbers.insert(number).second, directory.ordinal);
    conference->files += directory.record.files;
    conference->bytes += directory.record.bytes;
    conference->directories.push_back(std::move(directory));
  }
  return 0;
}

std::string HeaderFileOf(const Conference& conference, const Directory& directory) {
  if (directory.record.number == 0) return "";
  // The two parts are joined as they are, so a header path that is not empty must bring its own
  // backslash.
  return conference.header_path + HeaderFileName(conference.name_text, directory.record.number);
}

}  // namespace kalvo::site
