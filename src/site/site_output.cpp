/*
 * Builds each page in a temporary file beside its target, then renames it into place, or drops it
 * when the old page holds the same bytes. SiteFolder keeps what the pages share: the open folder,
 * the run's lock, the serial for temporary names, the counters and the set of produced names.
 * RemoveLeftovers has to run before the first SiteFile is made, since it would delete that file
 * too. RemoveStale has to wait until every page is finished or claimed, since it deletes pages not
 * in the set.
 */
#include "site/site_output.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "site/site_names.h"

namespace kalvo::site {

namespace {

/// Bytes a page collects before they go to its file.
constexpr std::size_t kWriteBlock = 256 * 1024;

/// The mode of a new page: read and write for all, less the umask, as any
/// file the sysop makes, so the web server can read it.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// pwrite may take only part of the data, so the loop moves on by what was written and tries again
// after a signal.
bool WriteAll(int fd, const char* data, std::size_t size, off_t at) {
  while (size > 0) {
    const ssize_t done = pwrite(fd, data, size, at);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    size -= static_cast<std::size_t>(done);
    at += done;
  }
  return true;
}

/// Reads up to `size` bytes at `at`; the count, or -1.
ssize_t ReadFull(int fd, char* data, std::size_t size, off_t at) {
  std::size_t total = 0;
  while (total < size) {
    const ssize_t done = pread(fd, data + total, size - total, at + static_cast<off_t>(total));
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return -1;
    // End of file: a count below `size` therefore means the file ended, not that a read came up
    // short.
    if (done == 0) break;
    total += static_cast<std::size_t>(done);
  }
  return static_cast<ssize_t>(total);
}

/// Whether the file `name` in `dir_fd` (not through a link) holds exactly
/// the bytes of `fd`, which holds `size`.
bool SameBytes(int dir_fd, const std::string& name, int fd, long long size) {
  const int old = openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (old < 0) return false;
  struct stat info {};
  // A different size settles the answer before any block is read.
  bool same = fstat(old, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == size;
  std::vector<char> a(kWriteBlock), b(kWriteBlock);
  for (off_t at = 0; same && at < size;) {
    const ssize_t got_a = ReadFull(fd, a.data(), a.size(), at);
    const ssize_t got_b = ReadFull(old, b.data(), b.size(), at);
    // Requiring got_a > 0 also ends the loop if the file is shorter than `size`; a count of 0
    // would never move `at` on.
    same = got_a > 0 && got_a == got_b && std::memcmp(a.data(), b.data(), got_a) == 0;
    at += got_a;
  }
  close(old);
  return same;
}

/// The names in the folder `fd` (which stays open).
std::vector<std::string> FolderNames(int fd) {
  std::vector<std::string> names;
  // closedir closes the descriptor it was given, so it gets a duplicate and the caller's stays
  // usable.
  const int copy = dup(fd);
  if (copy < 0) return names;
  DIR* dir = fdopendir(copy);
  if (!dir) {
    close(copy);
    return names;
  }
  // A duplicate shares its read position with `fd`; without the rewind, a second listing of the
  // same folder would start at the end and find nothing.
  rewinddir(dir);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

}  // namespace

SiteFile::SiteFile(SiteFolder& folder, std::string name) : folder_(folder), name_(std::move(name)) {
  temporary_ = folder_.NewTemporaryName(name_);
  // O_EXCL refuses a name that already exists, so two pages can never share a temporary file. If
  // the open fails, failed_ is set and later writes do nothing.
  fd_ = openat(folder_.fd(), temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
               NewFileMode());
  if (fd_ < 0) Fail(std::strerror(errno));
}

SiteFile::~SiteFile() {
  if (fd_ >= 0) close(fd_);
  if (!finished_ && !temporary_.empty()) unlinkat(folder_.fd(), temporary_.c_str(), 0);
}

// Only the first failure of a file is reported; what follows from it stays silent.
void SiteFile::Fail(const std::string& what) {
  if (failed_) return;
  failed_ = true;
  folder_.Report(folder_.path() + "/" + name_ + ": " + what);
}

void SiteFile::Write(std::string_view bytes) {
  if (failed_) return;
  buffer_.append(bytes);
  if (buffer_.size() >= kWriteBlock) Flush();
}

void SiteFile::Flush() {
  if (failed_ || buffer_.empty()) return;
  if (!WriteAll(fd_, buffer_.data(), buffer_.size(), size_)) {
    // A pwrite that returns 0 need not set errno, so EIO stands in when it is 0.
    Fail(std::strerror(errno ? errno : EIO));
    return;
  }
  size_ += static_cast<long long>(buffer_.size());
  buffer_.clear();
}

void SiteFile::Patch(long long offset, std::string_view bytes) {
  // The bytes to be replaced may still be in the buffer; flushed later, they would overwrite the
  // patch. size_ stays, as a patch adds no length.
  Flush();
  if (failed_) return;
  if (!WriteAll(fd_, bytes.data(), bytes.size(), offset)) Fail(std::strerror(errno));
}

void SiteFile::WriteAt(long long at, std::string_view bytes) {
  Flush();
  if (failed_) return;
  if (!WriteAll(fd_, bytes.data(), bytes.size(), at)) {
    Fail(std::strerror(errno));
    return;
  }
  // With size_ 100, 24 bytes at 1000 make it 1024, and the next Write lands there; a write inside
  // the file leaves it alone.
  size_ = std::max(size_, at + static_cast<long long>(bytes.size()));
}

bool SiteFile::SameAsOld() {
  Flush();
  return !failed_ && SameBytes(folder_.fd(), name_, fd_, size_);
}

// Flushes first, so the comparison sees the whole page. From here on the temporary file is dealt
// with below and the destructor leaves it alone.
SiteFile::Outcome SiteFile::Finish() {
  Flush();
  finished_ = true;
  if (!failed_ && SameBytes(folder_.fd(), name_, fd_, size_)) {
    outcome_ = Outcome::kUnchanged;
  } else if (!failed_ &&
             renameat(folder_.fd(), temporary_.c_str(), folder_.fd(), name_.c_str()) == 0) {
    outcome_ = Outcome::kWritten;
  } else {
    Fail(std::strerror(errno));
    outcome_ = Outcome::kFailed;
  }
  if (outcome_ != Outcome::kWritten) unlinkat(folder_.fd(), temporary_.c_str(), 0);
  close(fd_);
  fd_ = -1;
  // A failed page is noted as well, so RemoveStale keeps the old copy of it.
  folder_.Produced(name_, outcome_ == Outcome::kWritten);
  return outcome_;
}

// On failure the constructor only fills error_, so callers must check ok() before using the
// folder.
SiteFolder::SiteFolder(const std::string& path, std::ostream& err) : path_(path), err_(err) {
  if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
    error_ = path + ": " + std::strerror(errno);
    return;
  }
  fd_ = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = path + ": " + std::strerror(errno);
    return;
  }
  // One run at a time writes a site: the next one's clean-up of temporary
  // files would pull the pages from under the first.
  lock_fd_ = openat(fd_, ".kvsite.lock", O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  // LOCK_NB makes a second run fail at once instead of waiting. The lock lasts until the
  // destructor closes lock_fd_.
  if (lock_fd_ < 0) {
    error_ = path + ": " + std::strerror(errno);
  } else if (flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    error_ = path + ": another kvsite run is writing this site";
  }
}

SiteFolder::~SiteFolder() {
  if (lock_fd_ >= 0) close(lock_fd_);
  if (fd_ >= 0) close(fd_);
}

std::string SiteFolder::NewTemporaryName(const std::string& for_name) {
  std::lock_guard lock(mutex_);
  const std::size_t slash = for_name.rfind('/');
  // The slash is kept: "conf0012/dir0003.html" gives "conf0012/", and a name without one gives "",
  // which is --out itself.
  const std::string folder = slash == std::string::npos ? "" : for_name.substr(0, slash + 1);
  return folder + TemporaryPageName(++serial_);
}

void SiteFolder::Produced(const std::string& name, bool written) {
  std::lock_guard lock(mutex_);
  produced_.insert(name);
  if (written) {
    ++written_;
  } else {
    ++unchanged_;
  }
}

void SiteFolder::Report(const std::string& message) {
  // The lock also keeps messages from different workers from mixing within a line.
  std::lock_guard lock(mutex_);
  ++errors_;
  err_ << "kvsite: " << message << "\n";
}

bool SiteFolder::MakeFolder(const std::string& name) {
  if (mkdirat(fd_, name.c_str(), 0777) == 0) return true;
  struct stat info {};
  // An existing folder is fine, but a link to one is not, because the link itself is examined.
  if (errno == EEXIST && fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISDIR(info.st_mode)) {
    return true;
  }
  Report(path_ + "/" + name + ": " + (errno == EEXIST ? "not a folder" : std::strerror(errno)));
  return false;
}

void SiteFolder::RemoveLeftovers() {
  for (const std::string& name : FolderNames(fd_)) {
    if (IsTemporaryPageName(name)) unlinkat(fd_, name.c_str(), 0);
    if (!IsConferenceFolder(name)) continue;
    // O_DIRECTORY and O_NOFOLLOW make the open fail for a plain file or a link with a conference's
    // name, which is then skipped.
    const int sub = openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    for (const std::string& inner : FolderNames(sub)) {
      if (IsTemporaryPageName(inner)) unlinkat(sub, inner.c_str(), 0);
    }
    close(sub);
  }
}

// Reads produced_ without the mutex, so no worker may still be adding to it.
int SiteFolder::RemoveStale() {
  int removed = 0;
  for (const std::string& name : FolderNames(fd_)) {
    if (IsSitePageName(name) && !produced_.contains(name)) {
      if (unlinkat(fd_, name.c_str(), 0) == 0) ++removed;
      continue;
    }
    if (!IsConferenceFolder(name)) continue;
    const int sub = openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    for (const std::string& inner : FolderNames(sub)) {
      const std::string relative = name + "/" + inner;
      if (IsSitePageName(relative) && !produced_.contains(relative) &&
          unlinkat(sub, inner.c_str(), 0) == 0) {
        ++removed;
      }
    }
    close(sub);
    // Only an empty folder goes: one the sysop put files into stays.
    unlinkat(fd_, name.c_str(), AT_REMOVEDIR);
  }
  return removed;
}

bool SiteFolder::ReadSmallFile(const std::string& name, std::string* bytes,
                               std::size_t limit) const {
  const int fd = openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bytes->clear();
  char block[65536];
  while (bytes->size() < limit) {
    // Never asks for more than is left: with a limit of 100000, the first read takes at most 65536
    // bytes and, if full, the next at most 34464.
    const ssize_t got = read(fd, block, std::min(sizeof block, limit - bytes->size()));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes->append(block, static_cast<std::size_t>(got));
  }
  close(fd);
  return true;
}

}  // namespace kalvo::site
