// The names in host folders, each folder read once and kept up to date
// with the files this program creates, renames and deletes, for the
// case-insensitive look-up of names not spelled as they are on disk.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kalvo {

/// For a run that looks up many names in a few folders, most of them not
/// there yet (the inserter's backups and new DIR files): without it each
/// such look-up reads the whole folder. What other programs change in a
/// folder after it was read is not seen.
class FolderNames {
 public:
  /// The name in `dir` equal to `name` without regard to case (the first
  /// in sorted order when there are several); false when there is none or
  /// the folder cannot be read.
  bool Find(const std::string& dir, std::string_view name, std::string* actual);
  /// This program made or removed the file at `host_path`.
  void Added(const std::string& host_path);
  void Removed(const std::string& host_path);

 private:
  using Names = std::map<std::string, std::set<std::string>>;  // upper case → spellings
  /// The names of `dir`, read on the first call; nullptr when it cannot
  /// be read.
  Names* Folder(const std::string& dir);
  /// The folder of a host path as Find gets it, if it was read; nullptr
  /// when not.
  Names* Known(const std::string& host_path, std::string* name);

  std::unordered_map<std::string, Names> folders_;
};

}  // namespace kalvo
