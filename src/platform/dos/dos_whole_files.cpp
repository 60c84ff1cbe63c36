// Whole small files read for a decision in memory, and the lock on the
// current folder that keeps two runs of a program apart.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos_files.h"

namespace kalvo {

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool DosFiles::ReadWholeFile(std::string_view path, std::size_t limit, std::string* bytes) {
  bytes->clear();
  // A plain descriptor, as FileHoldsBytes uses: no lock, so it neither
  // waits for nor drops the locks this program holds on the file. Opened
  // by the path's one look where it is spelled as on the disk.
  std::string host;
  int fd = -1;
  if (ToHostOpening(path, O_RDONLY | O_CLOEXEC, &host, &fd) != dos::kOk) return false;
  if (fd < 0 && !last_look_missing_) fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool read_all = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                  static_cast<std::uint64_t>(st.st_size) <= limit;
  if (read_all) {
    // One byte more than its size: a file that grew meanwhile is read to
    // its end all the same.
    bytes->resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t at = 0;
    for (;;) {
      if (at == bytes->size()) {
        if (bytes->size() > limit) {
          read_all = false;
          break;
        }
        bytes->resize(bytes->size() * 2);
      }
      const std::size_t wanted = bytes->size() - at;
      ssize_t got = ::read(fd, bytes->data() + at, wanted);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        read_all = false;
        break;
      }
      at += static_cast<std::size_t>(got);
      // A regular file reads short only at its end.
      if (static_cast<std::size_t>(got) < wanted) break;
    }
    bytes->resize(read_all ? at : 0);
  }
  ::close(fd);
  return read_all;
}

int DosFiles::LockCurrentFolder(std::unique_ptr<FolderLock>* lock) {
  Service();
  lock->reset();
  const std::string dos_path = CurrentDirectory();
  int fd = ::open(host_cwd_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Noted(dos_path, dos::FromErrno(errno), true);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;  // for the explanation
    return Noted(dos_path, err == EWOULDBLOCK ? dos::kPermissionDenied : dos::FromErrno(err), true);
  }
  *lock = std::make_unique<FolderLock>(fd);
  return dos::kOk;
}

}  // namespace kalvo
