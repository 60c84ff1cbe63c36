// Why a file operation failed, in the sysop's words: the DOS path as the
// program used it, the Linux path it became, and what is wrong there. The
// screen keeps the DOS error texts; these lines go to standard error at
// the end of the run.
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/dos/dos_files.h"
#include "platform/dos/visible_bytes.h"
#include "platform/host_path.h"

namespace kalvo {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Asks for the effective user, the one the kernel checks file access against. A uid without a
// passwd entry gives a null record and is named by its number, such as "uid 1000".
std::string UserName() {
  const passwd* user = ::getpwuid(::geteuid());
  return user != nullptr ? user->pw_name : "uid " + std::to_string(::geteuid());
}

/// Turns trap servicing off while the failure is looked at: a key pressed
/// meanwhile waits for the program's next step.
class TrapsOff {
 public:
  // Holds a reference to the owner's pointer, so clearing it here is seen by every method of the
  // owner. saved_ is initialized before the body clears the pointer, and the destructor puts it
  // back on whichever return ends the scope.
  explicit TrapsOff(TrapService*& traps) : traps_(traps), saved_(traps) { traps_ = nullptr; }
  ~TrapsOff() { traps_ = saved_; }

 private:
  TrapService*& traps_;
  TrapService* saved_;
};

}  // namespace

// Hands the number back unchanged, so a caller can return the result directly. It must run while
// errno still holds the failed call's value, because Noted stores it.
int DosFile::Failure(int error) { return files_.Noted(dos_path_, error, mode_ != Mode::kRead); }

int DosFile::PastEnd() {
  files_.last_end_path_ = dos_path_;
  return dos::kInputPastEnd;
}

// The ordinary end of a file never comes here (the readers return it
// themselves); a 62 that does is a failure like any other.
int DosFiles::Noted(std::string_view dos_path, int error, bool writing) {
  if (error == dos::kOk) return error;
  last_failure_.dos_path.assign(dos_path);
  last_failure_.error = error;
  last_failure_.writing = writing;
  last_failure_.system_error = errno;
  last_failure_.link = std::exchange(refused_link_, {});
  last_failure_.link_target = std::exchange(refused_link_target_, {});
  return error;
}

// Even a "not found" that the caller goes on from, as DirListing does, replaces the last failure.
int DosFiles::FindFiles(std::string_view pattern, std::vector<DirEntry>* found) {
  return Noted(pattern, FindFilesOnDisk(pattern, found), false);
}

int DosFiles::Rename(std::string_view from, std::string_view to) {
  const int error = RenameOnDisk(from, to);
  // When the target already exists, the new name is the one to explain; other errors are put down
  // to the old name.
  return Noted(error == dos::kFileExists ? to : from, error, true);
}

int DosFiles::Replace(std::string_view from, std::string_view to, bool folder_sync_later,
                      LinkAtName at_link) {
  return Noted(
      to,
      ReplaceOnDisk(from, to, folder_sync_later ? FolderSync::kLater : FolderSync::kNow, at_link),
      true);
}

int DosFiles::ReplaceWithoutSync(std::string_view from, std::string_view to, bool free_old_here) {
  const std::int64_t free_aside_bytes =
      free_old_here ? std::numeric_limits<std::int64_t>::max() : kFreeOnTheSideBytes;
  return Noted(
      to,
      ReplaceOnDisk(from, to, FolderSync::kNever, LinkAtName::kFollowInsideBoard, free_aside_bytes),
      true);
}

int DosFiles::Delete(std::string_view path) { return Noted(path, DeleteOnDisk(path), true); }

void DosFiles::ReportFailure(int error) {
  if (error == dos::kOk) return;
  AddDiagnostic(Explanation(error));
}

std::string DosFiles::Explanation(int error) {
  if (error == last_failure_.error && !last_failure_.dos_path.empty())
    return Explain(last_failure_);
  // A file that ended too soon is no failure of the file layer: the file
  // whose end was read last is the one.
  if (error == dos::kInputPastEnd && !last_end_path_.empty()) {
    LastFailure past_end;
    past_end.dos_path = last_end_path_;
    past_end.error = error;
    return Explain(past_end);
  }
  return "error " + std::to_string(error) + ": " + dos::Reason(error);
}

std::string DosFiles::UnmappedDrive(char letter) const {
  const std::string drive = std::string(1, static_cast<char>(letter & ~0x20)) + ":";
  if (drive_config_.empty())
    return "drive " + drive + " is not mapped, and no DRIVES.CFG was found in the current folder " +
           host_cwd_;
  return "drive " + drive + " is not mapped in " + drive_config_;
}

std::string DosFiles::WithLinuxPath(std::string_view dos_path) {
  std::string text(dos_path);
  std::string host;
  if (ToHost(dos_path, &host) == dos::kOk) text += " (Linux path " + host + ")";
  return text;
}

void DosFiles::ReportWarning(int error, std::string_view consequence) {
  if (error == dos::kOk) return;
  AddDiagnostic("warning: " + Explanation(error) + "; " + std::string(consequence));
}

void DosFiles::AddDiagnostic(std::string text) {
  // The paths in it as the sysop can read them, whole: the words around
  // them hold no control byte and no "<".
  text = VisibleBytes(text);
  if (std::find(diagnostics_.begin(), diagnostics_.end(), text) == diagnostics_.end())
    diagnostics_.push_back(std::move(text));
}

std::string DosFiles::Explain(const LastFailure& failure) {
  TrapsOff quiet(traps_);
  const std::string& dos_path = failure.dos_path;
  std::string head = "error " + std::to_string(failure.error) + " on " + dos_path;

  if (failure.error == dos::kDeviceUnavailable && dos_path.size() >= 2 && dos_path[1] == ':') {
    return head + ": " + UnmappedDrive(dos_path[0]);
  }

  // The first part of the path that is missing, or that is a file where a
  // folder is needed: each longer prefix of the DOS path is looked up.
  std::string host;
  std::string missing;
  std::string looping;
  std::string not_folder;
  for (std::size_t end = 0; end <= dos_path.size(); ++end) {
    if (end < dos_path.size() && !IsSeparator(dos_path[end])) continue;
    const std::string_view prefix = std::string_view(dos_path).substr(0, end);
    if (prefix.empty() || (prefix.size() == 2 && prefix[1] == ':')) continue;
    const bool last = end == dos_path.size();
    std::string prefix_host;
    if (ToHost(prefix, &prefix_host) != dos::kOk) break;
    struct stat st;
    if (::stat(prefix_host.c_str(), &st) != 0) {
      if (errno == ELOOP) {
        looping = prefix_host;
      } else if (!last) {
        missing = prefix_host;
      }
      host = prefix_host + std::string(dos_path.substr(end));
      std::replace(host.begin() + static_cast<std::ptrdiff_t>(prefix_host.size()), host.end(), '\\',
                   '/');
      break;
    }
    if (!last && !S_ISDIR(st.st_mode)) {
      not_folder = prefix_host;
      break;
    }
    host = prefix_host;
  }
  if (!host.empty()) head += " (Linux path " + host + ")";

  if (!failure.link.empty())
    return head + ": " + failure.link + " is a symbolic link to " + failure.link_target +
           ", outside the board's drives and the starting folder: not written through it";

  if (!looping.empty()) return head + ": " + looping + " loops through symbolic links";
  if (!missing.empty()) return head + ": the folder " + missing + " does not exist";
  if (!not_folder.empty()) return head + ": " + not_folder + " is a file, not a folder";

  struct stat st;
  const bool exists = !host.empty() && ::stat(host.c_str(), &st) == 0;
  switch (failure.error) {
    case dos::kFileNotFound:
      return head + ": the file does not exist";
    case dos::kPathNotFound:
      return head + ": folder not found";
    case dos::kPermissionDenied:
      return head + ": locked by another process (a BBS node or another program has it open)";
    case dos::kPathFileAccessError: {
      if (exists && S_ISDIR(st.st_mode)) return head + ": it is a folder, not a file";
      struct statvfs fs;
      if (failure.writing && ::statvfs(HostFolder(host).c_str(), &fs) == 0 &&
          (fs.f_flag & ST_RDONLY))
        return head + ": the file system is read-only";
      const std::string user = UserName();
      if (exists)
        return head + ": permission denied: the user " + user + " may not " +
               (failure.writing ? "write" : "read") + " it";
      return head + ": permission denied: the user " + user + " may not create files in " +
             HostFolder(host);
    }
    case dos::kDiskFull: {
      std::string text = head + ": the disk is full";
      if (failure.system_error == EDQUOT) text += " (the user's disk quota is used up)";
      return text;
    }
    case dos::kDeviceIoError:
      if (failure.system_error == 0) return head + ": input/output error of the disk";
      return head + ": input/output error of the disk (" + std::strerror(failure.system_error) +
             ")";
    default:
      return head + ": " + dos::Reason(failure.error);
  }
}

}  // namespace kalvo
