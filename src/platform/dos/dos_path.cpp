// DOS paths on the host tree: drive letters mapped through DRIVES.CFG,
// rooted paths, and components matched without regard to case.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/dos/dos_files.h"
#include "platform/dos/visible_bytes.h"
#include "platform/dos/wildcard.h"
#include "platform/host_path.h"

namespace kalvo {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int DriveIndex(char letter) { return (letter & ~0x20) - 'A'; }

// Removes repeated and trailing slashes; keeps "/" for the root.
std::string NormalizeHostDir(std::string dir) {
  std::string out;
  for (char c : dir) {
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string Join(const std::string& dir, std::string_view name) {
  std::string out = dir;
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

bool BadComponent(std::string_view name) {
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '*' || c == '?' || c == ':' || c == '<' || c == '>' || c == '|' ||
        c == '"')
      return true;
  }
  return false;
}

// Finds the entry of `dir` whose name equals `name` without regard to case:
// the exact spelling first (unless it is `known_missing`), else the first
// such name in sorted order.
bool FindEntry(const std::string& dir, std::string_view name, std::string* actual,
               bool known_missing = false) {
  struct stat st;
  if (!known_missing && ::stat(Join(dir, name).c_str(), &st) == 0) {
    *actual = std::string(name);
    return true;
  }
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return false;
  bool found = false;
  while (dirent* e = ::readdir(d)) {
    std::string_view candidate(e->d_name);
    if (!DosNamesEqual(candidate, name)) continue;
    if (!found || candidate < *actual) *actual = std::string(candidate);
    found = true;
  }
  ::closedir(d);
  return found;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

DosFiles::DosFiles(std::string host_cwd) {
  if (host_cwd.empty()) {
    char buf[4096];
    if (::getcwd(buf, sizeof buf) != nullptr) host_cwd = buf;
  }
  host_cwd_ = NormalizeHostDir(std::move(host_cwd));
}

void DosFiles::MapDrive(char letter, std::string host_dir) {
  if (!IsLetter(letter)) return;
  if (!host_dir.empty() && host_dir[0] != '/') host_dir = Join(host_cwd_, host_dir);
  drives_[DriveIndex(letter)] = host_dir.empty() ? std::string() : NormalizeHostDir(host_dir);
  resolved_folders_.clear();
}

bool DosFiles::LoadDriveConfig() {
  Service();
  error_.clear();
  std::string name;
  if (!FindEntry(host_cwd_, "DRIVES.CFG", &name)) return true;
  std::string path = Join(host_cwd_, name);
  drive_config_ = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error_ = "DRIVES.CFG cannot be read";
    return false;
  }
  std::string line;
  int number = 0;
  int mapped_at[26] = {};  // the line that mapped each drive
  // std::getline keeps every byte up to the LF, NULs included, so the
  // checks below see the whole line.
  while (std::getline(in, line)) {
    ++number;
    // A line may end in a CR (of CR LF) and a Ctrl-Z (the end-of-file mark
    // of DOS editors); blanks may surround the mapping and follow its "=".
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    auto line_end = [&](char c) { return blank(c) || c == '\r' || c == '\x1A'; };
    while (!line.empty() && line_end(line.back())) line.pop_back();
    std::size_t start = 0;
    while (start < line.size() && blank(line[start])) ++start;
    std::string_view text = std::string_view(line).substr(start);
    if (text.empty() || text[0] == ';') continue;
    const std::string_view mapping = text.substr(0, 3);  // "X:=" when well formed
    std::string_view host = text.substr(mapping.size());
    while (!host.empty() && blank(host.front())) host.remove_prefix(1);
    // Any other control byte is refused: the system would cut the drive's
    // paths at a NUL (every file of it would be the folder before it), and
    // no folder a sysop maps holds one.
    auto control = [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F;
    };
    if (std::any_of(mapping.begin(), mapping.end(), control) ||
        std::any_of(host.begin(), host.end(), control)) {
      error_ = "DRIVES.CFG line " + std::to_string(number) + ": \"" + VisibleBytes(text) +
               "\" holds a control byte (shown as <0xHH>)";
      return false;
    }
    if (text.size() < 4 || !IsLetter(text[0]) || text[1] != ':' || text[2] != '=' || host.empty()) {
      error_ = "DRIVES.CFG line " + std::to_string(number) + ": \"" + VisibleBytes(text) +
               "\" is not of the form X:=/host/dir";
      return false;
    }
    // A second line for the same drive would silently win over the first;
    // which one the sysop meant is theirs to say.
    int& first = mapped_at[DriveIndex(text[0])];
    if (first != 0) {
      error_ = "DRIVES.CFG lines " + std::to_string(first) + " and " + std::to_string(number) +
               " both map drive " + static_cast<char>(text[0] & ~0x20) + ":";
      return false;
    }
    first = number;
    MapDrive(text[0], std::string(host));
    // A drive on a missing folder would fail every file of it with "path
    // not found"; saying so at start-up is clearer.
    if (!IsDirectory(drives_[DriveIndex(text[0])])) {
      error_ = "DRIVES.CFG line " + std::to_string(number) + ": " + VisibleBytes(host) +
               " is not a directory";
      return false;
    }
  }
  return true;
}

std::string DosFiles::CurrentDriveRoot() const {
  const std::string* best = nullptr;
  for (const std::string& dir : drives_) {
    if (dir.empty() || !HostPathWithin(dir, host_cwd_)) continue;
    if (best == nullptr || dir.size() > best->size()) best = &dir;
  }
  return best != nullptr ? *best : std::string("/");
}

int DosFiles::ToHost(std::string_view dos_path, std::string* host_path) {
  return ToHostOpening(dos_path, -1, host_path, nullptr);
}

int DosFiles::ToHostOpening(std::string_view dos_path, int open_flags, std::string* host_path,
                            int* fd) {
  Service();
  PutInPlaceIfWaiting(dos_path);
  if (fd != nullptr) *fd = -1;
  last_look_missing_ = false;
  if (dos_path.empty()) return dos::kBadFileName;
  if (cache_names_ && LookInResolvedFolder(dos_path, open_flags, host_path, fd)) return dos::kOk;
  std::string base;
  std::string root;
  std::size_t i = 0;
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    if (!IsLetter(dos_path[0])) return dos::kBadFileName;
    const std::string& drive = drives_[DriveIndex(dos_path[0])];
    if (drive.empty()) return dos::kDeviceUnavailable;
    root = drive;
    i = 2;
    bool rooted = i < dos_path.size() && IsSeparator(dos_path[i]);
    // DOS keeps a current directory per drive; here the one current
    // directory counts for the drive that holds it.
    base = (!rooted && HostPathWithin(drive, host_cwd_)) ? host_cwd_ : drive;
  } else {
    root = CurrentDriveRoot();
    base = IsSeparator(dos_path[0]) ? root : host_cwd_;
  }
  // Split into components first, so the last one is known.
  std::vector<std::string_view> parts;
  while (i < dos_path.size()) {
    std::size_t j = i;
    while (j < dos_path.size() && !IsSeparator(dos_path[j])) ++j;
    if (j > i) parts.push_back(dos_path.substr(i, j - i));
    i = j + 1;
  }
  // DOS ends a name at its first trailing blank: "LIST.TXT " is LIST.TXT.
  bool plain = true;  // no "." or ".." to walk
  for (std::string_view& part : parts) {
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (part.empty() || BadComponent(part)) return dos::kBadFileName;
    if (part == "." || part == "..") plain = false;
  }
  // Most paths are spelled as they are on disk: one look at the whole path
  // settles them, where the walk below looks at every component.
  std::string exact;
  // The path as spelled names no entry, though its folders are there.
  bool exact_missing = false;
  if (plain && !parts.empty()) {
    exact = base;
    for (std::string_view part : parts) exact = Join(exact, part);
    // A missing name, or a folder that may not be entered, takes the walk
    // (as a failed stat does); any other failure to open is the caller's
    // to report, for the path as spelled.
    bool found;
    if (open_flags >= 0) {
      *fd = ::open(exact.c_str(), open_flags);
      found = *fd >= 0 || (errno != ENOENT && errno != ENOTDIR && errno != EACCES);
      exact_missing = !found && errno == ENOENT;
    } else {
      struct stat st;
      found = ::stat(exact.c_str(), &st) == 0;
      exact_missing = !found && errno == ENOENT;
    }
    if (found) {
      *host_path = exact;
      if (cache_names_) NoteResolvedFolder(dos_path, exact);
      return dos::kOk;
    }
  }
  // Whether every folder so far was found as spelled: the last name, as
  // spelled, is then the one known to be missing.
  bool as_spelled = true;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    std::string_view part = parts[k];
    bool last = k + 1 == parts.size();
    if (part == ".") continue;
    if (part == "..") {
      // Below the root, `base` holds a '/' after it: its folder is never
      // the current folder of a bare name.
      if (base != root && HostPathWithin(root, base)) base = HostFolder(base);
      continue;
    }
    std::string actual;
    if (FindName(base, part, &actual, last && exact_missing && as_spelled)) {
      if (actual != part) as_spelled = false;
      base = Join(base, actual);
      if (!last) {
        if (int err = dos::FolderError(base)) return err;
      }
    } else if (last) {
      base = Join(base, part);  // a new file keeps the name as spelled
    } else {
      return dos::kPathNotFound;
    }
  }
  // A name that is missing as spelled and not found in another spelling
  // either: the caller need not look at the disk again.
  last_look_missing_ = exact_missing && base == exact;
  // Its folders were found (spelled as on the disk or not).
  if (cache_names_ && plain && !parts.empty()) NoteResolvedFolder(dos_path, base);
  *host_path = base;
  return dos::kOk;
}

bool DosFiles::FindName(const std::string& dir, std::string_view name, std::string* actual,
                        bool known_missing) {
  if (!cache_names_ || (cache_only_for_ != nullptr && !cache_only_for_(name)))
    return FindEntry(dir, name, actual, known_missing);
  struct stat st;
  if (!known_missing && ::stat(Join(dir, name).c_str(), &st) == 0) {
    *actual = std::string(name);
    return true;
  }
  return names_.Find(dir, name, actual);
}

namespace {

/// Where the folder part of a DOS path ends: after its last separator (or
/// drive colon); 0 when it has none.
std::size_t FolderPartEnd(std::string_view dos_path) {
  const std::size_t cut = dos_path.find_last_of("\\/:");
  return cut == std::string_view::npos ? 0 : cut + 1;
}

}  // namespace

bool DosFiles::LookInResolvedFolder(std::string_view dos_path, int open_flags,
                                    std::string* host_path, int* fd) {
  // A run names many files of one folder ("C:\PCB\DIRS\DIR1", "...\DIR2"):
  // the folder found for one is the folder of all, so only the last name
  // is looked at. A plain last name that is there as spelled is taken;
  // anything else (a name missing, or spelled otherwise, a folder gone
  // meanwhile) takes the whole walk, which finds what is on the disk now.
  const std::size_t end = FolderPartEnd(dos_path);
  if (end == 0) return false;
  const auto folder = resolved_folders_.find(dos_path.substr(0, end));
  if (folder == resolved_folders_.end()) return false;
  std::string_view name = dos_path.substr(end);
  if (name.empty() || name.back() == ' ' || name == "." || name == ".." || BadComponent(name))
    return false;
  std::string exact = folder->second;
  exact += '/';
  exact += name;
  if (open_flags >= 0) {
    *fd = ::open(exact.c_str(), open_flags);
    if (*fd < 0) return false;
  } else {
    struct stat st;
    if (::stat(exact.c_str(), &st) != 0) return false;
  }
  *host_path = std::move(exact);
  return true;
}

void DosFiles::NoteResolvedFolder(std::string_view dos_path, const std::string& host_path) {
  // Only for a path that ends in a name (not in a separator), walked
  // without "." or "..": its host folder is the host path without its
  // last name.
  const std::size_t end = FolderPartEnd(dos_path);
  const std::size_t host_cut = host_path.rfind('/');
  if (end == 0 || end == dos_path.size() || host_cut == std::string::npos || host_cut == 0) return;
  if (resolved_folders_.size() >= kMaxResolvedFolders) resolved_folders_.clear();
  resolved_folders_.emplace(std::string(dos_path.substr(0, end)), host_path.substr(0, host_cut));
}

std::string DosFiles::ToDos(const std::string& host_path) const {
  int best = -1;
  for (int d = 0; d < 26; ++d) {
    const std::string& dir = drives_[d];
    if (dir.empty() || !HostPathWithin(dir, host_path)) continue;
    if (best < 0 || dir.size() > drives_[best].size()) best = d;
  }
  if (best < 0) {
    // Outside every drive: the host path with DOS separators.
    std::string out = host_path;
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
  }
  const std::string& dir = drives_[best];
  std::string rest = dir == "/" ? host_path.substr(1) : host_path.substr(dir.size());
  while (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
  std::replace(rest.begin(), rest.end(), '/', '\\');
  std::string out;
  out += static_cast<char>('A' + best);
  out += ":\\";
  out += DosUpper(rest);
  return out;
}

std::string DosFiles::CurrentDirectory() const { return ToDos(host_cwd_); }

}  // namespace kalvo
