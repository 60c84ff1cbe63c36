#include "site/spool_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kalvo::site {

SpoolFile::SpoolFile(SiteFolder& folder) : folder_(folder), name_(folder.NewTemporaryName("")) {
  const int fd =
      openat(folder_.fd(), name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    // Gone from the folder at once: the open file is all the run needs,
    // and a run cut short leaves nothing behind.
    unlinkat(folder_.fd(), name_.c_str(), 0);
    file_ = fdopen(fd, "w+b");
    if (!file_) close(fd);
  }
  if (!file_) Failed();
}

SpoolFile::~SpoolFile() {
  if (file_) std::fclose(file_);
}

void SpoolFile::Write(std::string_view bytes) {
  if (!file_ || failed_) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    Failed();
    return;
  }
  size_ += static_cast<long long>(bytes.size());
}

bool SpoolFile::Failed() {
  if (!failed_) {
    failed_ = true;
    folder_.Report(folder_.path() + "/" + name_ + ": " + std::strerror(errno ? errno : EIO));
  }
  return false;
}

}  // namespace kalvo::site
