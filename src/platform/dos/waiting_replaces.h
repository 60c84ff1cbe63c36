// The files a run wrote and closed that wait for their bytes to reach the
// disk before they take the place of older files (DosFiles::
// ReplaceOnceSynced), and the names that stand for them, so that a look-up
// of any of those names can put them in place first.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kalvo {

/// The name a waiting file is known by for a path, DOS or host: its last
/// name (after the last '\\', '/' or ':'), without trailing blanks, in
/// upper case, as DOS matches names. Two paths of one file always give one
/// name; a name shared by files of two folders only puts the waiting files
/// in place a little sooner.
inline std::string WaitingName(std::string_view path) {
  const std::size_t cut = path.find_last_of("\\/:");
  std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string upper(name);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

/// One file that waits: open (and locked, so no other program takes its
/// work name meanwhile) until it is in place.
struct WaitingReplace {
  int fd = -1;
  std::string from;    ///< host path of the new file, under its work name
  std::string to;      ///< host path it takes the place of
  std::string dos_to;  ///< the name the program gave, for the explanations
};

/// The waiting files of one DosFiles. A copy (a scan worker's DosFiles)
/// starts with none: they stay the original's to put in place, once.
class WaitingReplaces {
 public:
  WaitingReplaces() = default;
  WaitingReplaces(const WaitingReplaces&) {}
  WaitingReplaces& operator=(const WaitingReplaces&) { return *this; }

  bool empty() const { return waiting_.empty(); }
  std::size_t size() const { return waiting_.size(); }
  /// Adds `replace`, known also by `names` (last names of paths, in
  /// upper case).
  void Add(WaitingReplace replace, std::initializer_list<std::string> names) {
    waiting_.push_back(std::move(replace));
    for (const std::string& name : names) names_.insert(name);
  }
  /// True when `upper_name` is the last name of a waiting file's path.
  bool Names(const std::string& upper_name) const { return names_.contains(upper_name); }
  /// Hands every waiting file over, in the order they came.
  std::vector<WaitingReplace> Take() {
    names_.clear();
    return std::exchange(waiting_, {});
  }

 private:
  std::vector<WaitingReplace> waiting_;
  std::unordered_set<std::string> names_;
};

}  // namespace kalvo
