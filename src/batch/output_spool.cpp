#include "batch/output_spool.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kalvo {

namespace {

std::string TemporaryFolder() {
  const char* tmpdir = ::getenv("TMPDIR");
  return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

}  // namespace

OutputSpool::OutputSpool() {
  const std::string folder = TemporaryFolder();
  // O_TMPFILE makes a file without a name at all; where the file system
  // does not have it, a unique name is made and removed at once.
  fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ >= 0) return;
  std::string name = folder + "/kvbatch.XXXXXX";
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error_ = "cannot make a temporary file in " + folder + ": " + std::strerror(errno);
    return;
  }
  ::unlink(name.c_str());
}

OutputSpool::~OutputSpool() {
  if (fd_ >= 0) ::close(fd_);
}

off_t OutputSpool::Size() const {
  struct stat info {};
  return fd_ >= 0 && ::fstat(fd_, &info) == 0 ? info.st_size : 0;
}

bool OutputSpool::CopyTo(std::ostream& out) const {
  if (fd_ < 0) return false;
  char buffer[64 * 1024];
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(fd_, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    out.write(buffer, n);
    offset += n;
  }
  out.flush();
  return true;
}

}  // namespace kalvo
