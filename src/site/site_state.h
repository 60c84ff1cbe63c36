// What a site was made from, kept in --out as .kvsite-state: the options,
// the time the site was made, and the identity (size, times, inode) of
// every file read and every file written. A run whose inputs and outputs
// all match it has nothing to do: it reads no DIR file and writes no
// page, so an unchanged board costs a stat of each file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvo::site {

inline constexpr std::string_view kStateFile = ".kvsite-state";

/// size, modification and change times (nanoseconds) and inode of a file
/// as one text; "-" when it is not there.
std::string FileIdentityText(const std::string& path);
/// The same for a file relative to a folder opened as `dir_fd`.
std::string FileIdentityTextAt(int dir_fd, const std::string& name);

class SiteState {
 public:
  /// The options line: anything that changes what the pages say.
  void SetOptions(std::string options) { options_ = std::move(options); }
  void SetMade(std::string made) { made_ = std::move(made); }
  /// A file read (host path), with its identity taken before its bytes.
  void AddInput(const std::string& host_path) {
    inputs_.push_back(host_path + '\t' + FileIdentityText(host_path));
  }
  /// An input line made by a worker: host path, tab, FileIdentityText.
  void AddInputLine(std::string line) { inputs_.push_back(std::move(line)); }
  /// A file of the site, as it is now.
  void AddOutput(int dir_fd, const std::string& name) {
    outputs_.push_back(name + '\t' + FileIdentityTextAt(dir_fd, name));
  }

  std::string Text() const;
  /// Reads a state written by Text; false for anything else.
  bool Read(std::string_view text);

  const std::string& made() const { return made_; }
  /// Whether the options are the same and every file recorded is as it
  /// was (the outputs looked up in `dir_fd`).
  bool StillHolds(const std::string& options, int dir_fd) const;

 private:
  std::string options_;
  std::string made_;
  std::vector<std::string> inputs_;
  std::vector<std::string> outputs_;
};

}  // namespace kalvo::site
