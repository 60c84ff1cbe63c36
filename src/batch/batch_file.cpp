/*
 * Loads a batch file from the host's file system into its lines, the path that was really opened
 * and the folder it lies in. The path is tried as given, then with its last name in any case, and
 * the bytes are cut into lines by DOS rules. Failures travel as errno values until ReadBatchFile
 * turns them into a message.
 */
#include "batch/batch_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/host_path.h"

namespace kalvo {

namespace {

constexpr char kDosEndOfFile = '\x1A';

/// Reads all of file `path` into `bytes`; returns 0 or the errno.
int ReadWholeFile(const std::string& path, std::string* bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int result = 0;
  struct stat info {};
  // A folder can be opened for reading too, so it is told apart here and reported as EISDIR.
  if (::fstat(fd, &info) != 0) {
    result = errno;
  } else if (S_ISDIR(info.st_mode)) {
    result = EISDIR;
  } else {
    char buffer[8192];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      // A read interrupted by a signal is tried again, not taken for an error.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) result = errno;
      if (n <= 0) break;
      bytes->append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return result;
}

}  // namespace

// Gives the first match in the order the folder is read, or an empty string if there is none or
// the folder cannot be opened.
std::string NameInAnyCase(const std::string& folder, const std::string& name) {
  std::string found;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return found;
  while (const dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

std::vector<std::string> SplitBatchLines(const std::string& bytes) {
  std::vector<std::string> lines;
  // Text ends at the first 0x1A byte, or at the end of the bytes without one: "A\r\nB\x1AC" gives
  // "A" and "B". A closing line end adds no empty line.
  const std::size_t end = std::min(bytes.find(kDosEndOfFile), bytes.size());
  std::size_t start = 0;
  while (start < end) {
    std::size_t stop = bytes.find('\n', start);
    if (stop == std::string::npos || stop > end) stop = end;
    std::size_t length = stop - start;
    if (length > 0 && bytes[start + length - 1] == '\r') --length;
    lines.push_back(bytes.substr(start, length));
    start = stop + 1;
  }
  return lines;
}

std::optional<BatchFile> ReadBatchFile(const std::string& path, std::string* error) {
  BatchFile file;
  file.path = path;
  std::string bytes;
  int read_errno = ReadWholeFile(path, &bytes);
  // Only a missing file starts the search by case; other errors are reported for the path as
  // given.
  if (read_errno == ENOENT) {
    const std::size_t slash = path.rfind('/');
    const std::string other = NameInAnyCase(HostFolder(path), HostLastName(path));
    if (!other.empty()) {
      // Only the last name is replaced: "jobs/heads.bat" may become "jobs/HEADS.BAT", but the
      // folder must be spelled exactly.
      file.path = slash == std::string::npos ? other : path.substr(0, slash + 1) + other;
      read_errno = ReadWholeFile(file.path, &bytes);
    }
  }
  if (read_errno != 0) {
    *error = "cannot read " + file.path + ": " + std::strerror(read_errno);
    return std::nullopt;
  }
  // The programs run in the file's folder; an absolute path keeps the
  // messages clear whatever the current folder was.
  char resolved[PATH_MAX];
  const std::string folder = HostFolder(file.path);
  file.folder = ::realpath(folder.c_str(), resolved) != nullptr ? resolved : folder;
  file.lines = SplitBatchLines(bytes);
  return file;
}

}  // namespace kalvo
