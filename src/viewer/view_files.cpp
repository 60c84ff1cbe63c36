#include "viewer/view_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/html_page.h"
#include "platform/dos/visible_bytes.h"

namespace kalvo {
namespace {

constexpr size_t kBlockSize = 65536;

/// The name as given, with control bytes escaped as in every explanation
/// of the suite, so that a name can never send an escape sequence to the
/// sysop's terminal.
std::string PrintableName(const std::string& path) { return VisibleBytes(path); }

/// The host path of a name on the command line: the name itself when
/// something of that name exists (a Linux path works as it always did),
/// else its translation as a DOS path. Empty, with `*error` the DOS error,
/// when the name cannot be translated (a drive that DRIVES.CFG does not
/// map); a translated name that names nothing fails when it is opened.
std::string HostPathFor(DosFiles& files, const std::string& path, int* error) {
  *error = dos::kOk;
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR)) {
    return path;
  }
  std::string host;
  int translated = files.ToHost(path, &host);
  if (translated == dos::kOk) return host;
  if (translated == dos::kDeviceUnavailable) {
    *error = translated;
    return std::string();
  }
  return path;  // opened as given, for the system's own reason
}

/// Why the drive of `path` has no folder: where DRIVES.CFG is, or that
/// there is none.
std::string UnmappedDrive(const DosFiles& files, const std::string& path) {
  const std::string drive = path.substr(0, 2);
  if (files.drive_config().empty())
    return "drive " + drive + " is not mapped: no DRIVES.CFG found (looked in " + files.host_cwd() +
           ")";
  return "drive " + drive + " is not mapped in " + files.drive_config();
}

/// Opens a file to be shown; -1 with errno set when it cannot be.
/// A named pipe is opened without waiting for a program to write to it (one
/// that nothing writes to shows as empty instead of hanging the run); its
/// reads then wait for data as usual.
int OpenForShowing(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info {};
  int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &info) != 0 || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    // errno is set by the call that failed
  } else if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
  } else {
    return fd;
  }
  int saved_errno = errno;
  close(fd);
  errno = saved_errno;
  return -1;
}

/// What became of one file.
enum class Shown { kWhole, kUnreadable, kOutputFailed };

/// Shows one open file block by block, so its size does not matter and a
/// closed output stops the reading at once. A read error after some blocks
/// leaves them shown; errno tells the reason.
Shown ShowFile(int fd, RenderMode mode, std::ostream& out) {
  DisplayRenderer renderer(mode);
  std::string block(kBlockSize, '\0');
  std::string shown;
  Shown result = Shown::kWhole;
  for (;;) {
    ssize_t got = read(fd, block.data(), block.size());
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      result = Shown::kUnreadable;
      break;
    }
    shown.clear();
    renderer.Feed(std::string_view(block.data(), static_cast<size_t>(got)), &shown);
    if (!out.write(shown.data(), static_cast<std::streamsize>(shown.size()))) {
      return Shown::kOutputFailed;
    }
  }
  int saved_errno = errno;
  shown.clear();
  renderer.Finish(&shown);  // also ends a file cut short by a read error cleanly
  if (!out.write(shown.data(), static_cast<std::streamsize>(shown.size()))) {
    return Shown::kOutputFailed;
  }
  errno = saved_errno;
  return result;
}

}  // namespace

int ViewFiles(DosFiles& files, const std::vector<std::string>& paths, RenderMode mode,
              std::ostream& out, std::ostream& err) {
  return ViewFilesOn(files, paths, mode, out, "standard output", err);
}

int ViewFilesOn(DosFiles& files, const std::vector<std::string>& paths, RenderMode mode,
                std::ostream& out, const std::string& output_name, std::ostream& err) {
  if (paths.empty()) {
    err << "kvview: no file named\nUsage: kvview FILE...\n";
    return 2;
  }
  int status = 0;
  for (const std::string& path : paths) {
    Shown shown = Shown::kUnreadable;
    int dos_error;
    std::string host_path = HostPathFor(files, path, &dos_error);
    if (dos_error != dos::kOk) {
      out.flush();
      err << "kvview: " << PrintableName(path) << ": " << UnmappedDrive(files, path) << "\n";
      status = 1;
      continue;
    }
    int fd = OpenForShowing(host_path);
    if (fd >= 0) {
      if (mode == RenderMode::kHtml) out << html::FileStart(path);
      shown = ShowFile(fd, mode, out);
      if (mode == RenderMode::kHtml) out << html::kFileEnd;
      int saved_errno = errno;
      close(fd);
      errno = saved_errno;
    }
    if (shown == Shown::kOutputFailed) break;  // nobody reads the rest
    if (shown == Shown::kUnreadable) {
      int error = errno;
      out.flush();  // keep the message in its place among the files shown
      err << "kvview: " << PrintableName(path);
      if (host_path != path) err << " (Linux path " << PrintableName(host_path) << ")";
      err << ": " << std::strerror(error) << "\n";
      status = 1;
    }
  }
  out.flush();
  if (!out) {
    err << "kvview: write error on " << output_name << "\n";
    status = 1;
  }
  return status;
}

}  // namespace kalvo
