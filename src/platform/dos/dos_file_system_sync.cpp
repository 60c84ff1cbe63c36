// One commit per file system for the files a run replaced without
// committing each: cheaper than a sync of every file and its folder when a
// run replaces hundreds of small files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "platform/dos/dos_files.h"

namespace kalvo {

int DosFiles::SyncPendingFileSystems() {
  int first = dos::kOk;
  std::set<dev_t> synced;
  for (const std::string& dir : pending_folders_) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    int error = dos::kOk;
    if (fd < 0 || ::fstat(fd, &st) != 0) {
      error = dos::FromErrno(errno);
    } else if (synced.insert(st.st_dev).second) {
      // syncfs writes out every dirty file and folder of the file system
      // and commits its journal once; since Linux 5.8 it also reports a
      // write that failed in the background.
      if (::syncfs(fd) != 0) error = dos::FromErrno(errno);
    }
    if (fd >= 0) ::close(fd);
    if (first == dos::kOk) first = error;
  }
  pending_folders_.clear();
  return first;
}

}  // namespace kalvo
