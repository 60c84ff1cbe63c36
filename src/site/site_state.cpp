/*
 * Turns a run's record into text and back, and checks it against the files as they are now. A
 * file's identity comes from stat alone, so its contents are never read. Text and Read must agree
 * on the format: a fixed first line, then a kind, a tab and the value on each line.
 */
#include "site/site_state.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace kalvo::site {

namespace {

// The device number is included too, since inode numbers are unique only within one file system. 5
// s and 7 ns become 5000000007.
std::string IdentityOf(int result, const struct stat& info) {
  if (result != 0) return "-";
  auto ns = [](const timespec& t) {
    return std::to_string(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
  };
  return std::to_string(info.st_size) + ' ' + ns(info.st_mtim) + ' ' + ns(info.st_ctim) + ' ' +
         std::to_string(info.st_ino) + ' ' + std::to_string(info.st_dev);
}

constexpr std::string_view kFirstLine = "kvsite state 1";

}  // namespace

std::string FileIdentityText(const std::string& path) {
  struct stat info {};
  return IdentityOf(stat(path.c_str(), &info), info);
}

std::string FileIdentityTextAt(int dir_fd, const std::string& name) {
  struct stat info {};
  // Describes a link itself, not its target, so a page replaced by a link no longer matches.
  return IdentityOf(fstatat(dir_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW), info);
}

std::string SiteState::Text() const {
  std::string text(kFirstLine);
  text += "\noptions\t" + options_ + "\nmade\t" + made_ + "\n";
  for (const std::string& line : inputs_) text += "in\t" + line + "\n";
  for (const std::string& line : outputs_) text += "out\t" + line + "\n";
  return text;
}

// Clears the object first and fills it as it goes, so after false it may hold part of a state.
bool SiteState::Read(std::string_view text) {
  *this = SiteState();
  bool first = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;  // cut short
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (first) {
      if (line != kFirstLine) return false;
      first = false;
      continue;
    }
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return false;
    const std::string_view kind = line.substr(0, tab);
    // Cut at the first tab only: an "in" line keeps the tab between path and identity.
    const std::string rest(line.substr(tab + 1));
    if (kind == "options") {
      options_ = rest;
    } else if (kind == "made") {
      made_ = rest;
    } else if (kind == "in") {
      inputs_.push_back(rest);
    } else if (kind == "out") {
      outputs_.push_back(rest);
    } else {
      return false;
    }
  }
  // Empty text leaves `first` true and is refused.
  return !first && !made_.empty();
}

bool SiteState::StillHolds(const std::string& options, int dir_fd) const {
  if (options != options_) return false;
  for (const std::string& line : inputs_) {
    // The identity holds no tab, so the last one is the divider even if the path contains tabs.
    const std::size_t tab = line.rfind('\t');
    if (tab == std::string::npos) return false;
    // A file recorded as "-" matches as long as it is still missing.
    if (FileIdentityText(line.substr(0, tab)) != line.substr(tab + 1)) return false;
  }
  for (const std::string& line : outputs_) {
    const std::size_t tab = line.rfind('\t');
    if (tab == std::string::npos) return false;
    if (FileIdentityTextAt(dir_fd, line.substr(0, tab)) != line.substr(tab + 1)) return false;
  }
  return true;
}

}  // namespace kalvo::site
