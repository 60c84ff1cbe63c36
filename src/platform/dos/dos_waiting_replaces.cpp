// Putting the files that wait for their data sync in place: the bytes of
// all of them on the disk first, then their renames, then one sync of each
// folder that got one. The order is what a power cut needs: a name that
// reached the disk always names bytes that reached it before, so a file is
// never found empty or cut short, only old or new.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/dos/dos_files.h"
#include "platform/host_path.h"

namespace kalvo {

int DosFiles::ReplaceOnceSynced(std::string_view from, std::string_view to, LinkAtName at_link) {
  return Noted(to, ReplaceOnDisk(from, to, FolderSync::kOnceSynced, at_link), true);
}

void DosFiles::PutInPlaceIfWaiting(std::string_view dos_path) {
  if (!waiting_.empty() && waiting_.Names(WaitingName(dos_path))) PutWaitingInPlace();
}

void DosFiles::PutWaitingInPlace() {
  if (waiting_.empty()) return;
  std::vector<WaitingReplace> batch = waiting_.Take();
  // Their writing was started as each was closed: the first sync waits for
  // its bytes and one commit of the journal that takes the others' along,
  // and the syncs after it find little or nothing left to wait for.
  std::vector<int> sync_errnos(batch.size(), 0);
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (::fdatasync(batch[i].fd) != 0 && errno != EINVAL) sync_errnos[i] = errno;
  }
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const WaitingReplace& file = batch[i];
    int error = dos::kOk;
    if (sync_errnos[i] != 0) {
      errno = sync_errnos[i];
      error = dos::FromErrno(sync_errnos[i]);
    }
    // Renamed only while the work name is still this file.
    struct stat held;
    struct stat named;
    const bool ours = ::fstat(file.fd, &held) == 0 && ::lstat(file.from.c_str(), &named) == 0 &&
                      held.st_ino == named.st_ino && held.st_dev == named.st_dev;
    if (error == dos::kOk && !ours) error = dos::kPathFileAccessError;
    if (error == dos::kOk) {
      struct stat old;
      error = RenameOver(file.from, file.to, ::stat(file.to.c_str(), &old) == 0 ? &old : nullptr);
    }
    if (error == dos::kOk) {
      pending_folders_.insert(HostFolder(file.to));
    } else {
      const int saved_errno = errno;
      // The old file stays; the new one, whose bytes may not be on the
      // disk, goes.
      if (ours && ::unlink(file.from.c_str()) == 0) NoteRemoved(file.from);
      errno = saved_errno;
      Noted(file.dos_to, error, true);
      if (waiting_error_ == dos::kOk) waiting_error_ = error;
    }
    ::close(file.fd);
  }
}

int DosFiles::SyncPendingReplaces() {
  PutWaitingInPlace();
  const int error = std::exchange(waiting_error_, dos::kOk);
  const int folders = SyncPendingFolders();
  return error != dos::kOk ? error : folders;
}

}  // namespace kalvo
