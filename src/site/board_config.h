// What kvsite reads from a conference configuration file: line 1 (the
// conference's name), the menu path and header path of line 2, and the
// directory records with the counts the generator wrote into them.
// Directive lines (";") and lines that are no record are passed over, as
// the generator passes them to its new file unchanged.
#pragma once

#include <string>
#include <vector>

#include "common/directory_record.h"
#include "platform/dos/dos_files.h"

namespace kalvo::site {

struct Directory {
  DirectoryRecord record;
  int ordinal = 0;  ///< its place among the conference's records, from 1
  std::string key;  ///< DirectoryKey: the name its pages carry
};

struct Conference {
  std::string config_name;  ///< as named or found (CONF0012.CFG)
  int number = 0;
  std::string name;  ///< line 1, CP437, trailing blanks removed
  std::string menu_path;
  std::string header_path;  ///< ends in a backslash, or empty
  std::string name_text;    ///< NameTextOfConfig, for the header names
  std::vector<Directory> directories;
  double files = 0;  ///< the records' counts added up
  double bytes = 0;
};

/// The conference number of a configuration file name: its name text
/// (NameTextOfConfig) when that is one to four digits; -1 otherwise.
int ConferenceNumberOfConfig(const std::string& config_name);

/// Reads `config_name` through `files`. Returns 0 or the DOS error number
/// of the read; `*conference` holds what was read.
int ReadConference(DosFiles& files, const std::string& config_name, Conference* conference);

/// The DOS path of a directory's header file (the header path and
/// HeaderFileName), empty for a record without a number (which has none).
std::string HeaderFileOf(const Conference& conference, const Directory& directory);

}  // namespace kalvo::site
