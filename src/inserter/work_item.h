// The work list KALVO.INC: one line per directory, written from the
// conference configuration files and read back to rewrite the DIR files.
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

/// The path up to and including its last backslash; empty when it holds
/// none (the file then lies in the current directory).
std::string DirectoryPart(std::string_view path);

/// The header path of a configuration file's second line: the text after
/// the first comma (the whole line without one), ending in a backslash.
std::string HeaderPathOfMenuLine(std::string_view line);

/// The DIR file path of a directory record: its second field. False when
/// the record has fewer than two commas and so names no DIR file.
bool DirPathOfRecord(std::string_view record, std::string* dir_path);

/// One line of the work list: header filespec "," DIR file path.
struct WorkItem {
  std::string header_filespec;  ///< header path + the header file's name
  std::string dir_path;

  static WorkItem Parse(std::string_view line);
  /// header path + the name of the header file that the generator writes
  /// for the directory at `ordinal` of configuration file `config_name`
  /// ("KLV" + conference text + "." + ordinal) + "," + DIR path.
  static std::string Line(std::string_view header_path, std::string_view config_name, int ordinal,
                          std::string_view dir_path);

  /// The conference text and the ordinal, read back from the header file's
  /// name, after the header path's last backslash: "KLV" + conference text
  /// + "." + ordinal.
  std::string ConferenceText() const;
  std::string Ordinal() const;
  /// "%" + header filespec: the first line of the rewritten DIR file.
  std::string FilespecLine() const { return "%" + header_filespec; }
  /// Beside the DIR file (in the current directory when its path has no
  /// backslash): "DBKP" + conference text + "." + ordinal.
  std::string BackupName() const;
  /// The backup is copied under this name beside it and takes its place
  /// only when whole ("DBKT" + conference text + "." + ordinal), so a run
  /// cut short keeps the previous backup.
  std::string BackupTemporaryName() const;
  /// The new DIR file is written under this name in the DIR file's own
  /// folder, so that it can be renamed over the DIR file.
  std::string TemporaryName() const;

 private:
  /// The header file's name: the header filespec after its last backslash.
  std::string_view HeaderName() const;
  /// The ordinal as a number, for the name builders.
  int OrdinalNumber() const;
};

}  // namespace kalvo
