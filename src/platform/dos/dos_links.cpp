// Symbolic links at the names a program writes. A board is often shared by
// the BBS, its doors and several sysops, and the nightly run may be root's:
// a link planted at one of the board's file names must not make a run
// write anywhere else. A link whose target lies in the board is the
// sysop's own (a DIR file kept elsewhere on the board) and is written
// through.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos/dos_files.h"
#include "platform/host_path.h"

namespace kalvo {
namespace {

std::string RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string out = real;
  std::free(real);
  return out;
}

// Where the link at `link` finally leads, as a real path: the file it
// names, or for a dangling link the name it would create in a real folder.
// Empty with `*error` set when the chain cannot be followed.
std::string FinalTarget(const std::string& link, int* error) {
  std::string at = link;
  for (int hop = 0; hop < 40; ++hop) {
    std::string real = RealPath(at);
    if (!real.empty()) return real;
    if (errno != ENOENT) break;
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0) {
      // The last link names nothing yet: its folder must be real.
      const std::string folder = RealPath(HostFolder(at));
      if (folder.empty()) break;
      return (folder == "/" ? "" : folder) + "/" + HostLastName(at);
    }
    if (!S_ISLNK(st.st_mode)) break;
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(at.c_str(), buffer, sizeof buffer);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer) break;
    std::string next(buffer, static_cast<std::size_t>(length));
    at = next.starts_with('/') ? next : HostFolder(at) + "/" + next;
  }
  *error = errno == ENOENT || errno == 0 ? ELOOP : errno;
  return {};
}

}  // namespace

bool DosFiles::InsideBoard(const std::string& path) {
  std::string start = RealPath(host_cwd_);
  if (!start.empty() && HostPathWithin(start, path)) return true;
  for (const std::string& drive : drives_) {
    if (drive.empty()) continue;
    const std::string root = RealPath(drive);
    if (!root.empty() && HostPathWithin(root, path)) return true;
  }
  return false;
}

int DosFiles::WriteTarget(const std::string& host, LinkAtName at_link, std::string* target) {
  struct stat st;
  if (at_link == LinkAtName::kReplaceLink || ::lstat(host.c_str(), &st) != 0 ||
      !S_ISLNK(st.st_mode)) {
    if (target != &host) *target = host;
    return dos::kOk;
  }
  int error = 0;
  const std::string final_target = FinalTarget(host, &error);
  if (final_target.empty()) return dos::FromErrno(error);
  if (!InsideBoard(final_target)) {
    refused_link_ = host;
    refused_link_target_ = final_target;
    return dos::kPathFileAccessError;
  }
  *target = final_target;
  return dos::kOk;
}

}  // namespace kalvo
