/*
 * Lets a test meet a file lock held by a separate process. The constructor forks a child that
 * tries the lock, reports the outcome over one pipe and then blocks on a second. Release closes
 * the parent's end of that second pipe and then reaps the child.
 */
#include "support/other_program_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalvo {
namespace {

bool TakeLock(int fd, OtherProgramLock::Kind kind) {
  using Kind = OtherProgramLock::Kind;
  if (kind == Kind::kFlockShared || kind == Kind::kFlockExclusive)
    return ::flock(fd, (kind == Kind::kFlockShared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0;
  // Zero l_start and l_len make the lock cover the whole file.
  struct flock fl {};
  fl.l_type = kind == Kind::kFcntlRead ? F_RDLCK : F_WRLCK;
  fl.l_whence = SEEK_SET;
  return ::fcntl(fd, F_SETLK, &fl) == 0;
}

int OpenFor(const std::string& host_path, OtherProgramLock::Kind kind) {
  using Kind = OtherProgramLock::Kind;
  // fcntl grants F_WRLCK only on a descriptor open for writing.
  const bool reads = kind == Kind::kFlockShared || kind == Kind::kFcntlRead;
  return ::open(host_path.c_str(), reads ? O_RDONLY : O_RDWR);
}

}  // namespace

OtherProgramLock::OtherProgramLock(const std::string& host_path, Kind kind) {
  int ready[2], release[2];
  if (::pipe(ready) != 0) return;
  if (::pipe(release) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return;
  }
  child_ = ::fork();
  if (child_ == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    int fd = OpenFor(host_path, kind);
    char got = fd >= 0 && TakeLock(fd, kind) ? 'y' : 'n';
    if (::write(ready[1], &got, 1) != 1) ::_exit(2);
    // Held until the parent closes its end (or ends).
    char ignored;
    while (::read(release[0], &ignored, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  release_fd_ = release[1];
  char got = 'n';
  // Blocks until the child answers. The parent has closed its own write end, so a child that died
  // without a word gives end of file.
  held_ = child_ > 0 && ::read(ready[0], &got, 1) == 1 && got == 'y';
  ::close(ready[0]);
}

void OtherProgramLock::Release() {
  // The close must come before waitpid: the child leaves its read loop at end of file, so waiting
  // first would hang.
  if (release_fd_ >= 0) ::close(release_fd_);
  release_fd_ = -1;
  if (child_ > 0) ::waitpid(child_, nullptr, 0);
  child_ = -1;
  held_ = false;
}

bool OtherProgramCouldLock(const std::string& host_path, OtherProgramLock::Kind kind) {
  OtherProgramLock probe(host_path, kind);
  return probe.held();
}

}  // namespace kalvo
