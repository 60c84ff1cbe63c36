#include "viewer/view_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace kalvo {
namespace {

/// The whole file, or no value with errno set.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> bytes;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    // errno is set by fstat
  } else if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
  } else {
    bytes.emplace();
    char buffer[65536];
    for (;;) {
      ssize_t got = read(fd, buffer, sizeof buffer);
      if (got > 0) {
        bytes->append(buffer, static_cast<size_t>(got));
      } else if (got == 0) {
        break;
      } else if (errno != EINTR) {
        bytes.reset();
        break;
      }
    }
  }
  int saved_errno = errno;
  close(fd);
  errno = saved_errno;
  return bytes;
}

}  // namespace

int ViewFiles(const std::vector<std::string>& paths, RenderMode mode, std::ostream& out,
              std::ostream& err) {
  if (paths.empty()) {
    err << "kvview: no file named\nUsage: kvview FILE...\n";
    return 2;
  }
  int status = 0;
  for (const std::string& path : paths) {
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
      int error = errno;
      out.flush();  // keep the message in its place among the files shown
      err << "kvview: " << path << ": " << std::strerror(error) << "\n";
      status = 1;
      continue;
    }
    std::string shown = RenderDisplayFile(*bytes, mode);
    out.write(shown.data(), static_cast<std::streamsize>(shown.size()));
  }
  out.flush();
  if (!out) {
    err << "kvview: write error on standard output\n";
    status = 1;
  }
  return status;
}

}  // namespace kalvo
