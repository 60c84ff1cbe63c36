// Putting the files that wait for their data sync in place: the bytes of
// all of them on the disk first, then their renames, then one sync of each
// folder that got one. The order is what a power cut needs: a name that
// reached the disk always names bytes that reached it before, so a file is
// never found empty or cut short, only old or new.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dos/dos_files.h"
#include "platform/host_path.h"

namespace kalvo {
namespace {

/// The data syncs of the files of a batch run side by side on this many
/// threads (the caller's among them).
constexpr std::size_t kDataSyncThreads = 8;

/// fdatasync of every file of `batch`; the errno of each (0: synced). The
/// files' writing was started as each was closed, so the first sync waits
/// for its bytes and for one commit of the journal that takes the others'
/// along; each sync after it still waits for the disk to empty its write
/// cache. Those waits overlap when the syncs run on a few threads, and the
/// disk then empties its cache once for several of them.
std::vector<int> SyncData(const std::vector<WaitingReplace>& batch) {
  std::vector<int> errnos(batch.size(), 0);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < batch.size();) {
      if (::fdatasync(batch[i].fd) != 0 && errno != EINVAL) errnos[i] = errno;
    }
  };
  std::vector<std::thread> helpers;
  const std::size_t wanted = std::min(kDataSyncThreads, batch.size()) - 1;
  try {
    while (helpers.size() < wanted) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // No thread to be had: the syncs run on fewer, as they would on one.
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  return errnos;
}

}  // namespace

int DosFiles::ReplaceOnceSynced(std::string_view from, std::string_view to, LinkAtName at_link) {
  return Noted(to, ReplaceOnDisk(from, to, FolderSync::kOnceSynced, at_link), true);
}

void DosFiles::PutInPlaceIfWaiting(std::string_view dos_path) {
  if (!waiting_.empty() && waiting_.Names(WaitingName(dos_path))) PutWaitingInPlace();
}

void DosFiles::PutWaitingInPlace() {
  if (waiting_.empty()) return;
  std::vector<WaitingReplace> batch = waiting_.Take();
  const std::vector<int> sync_errnos = SyncData(batch);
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
      // Every old file is freed on the side closer's thread, however small:
      // no lock on it is held any more, so the rename would otherwise free
      // it itself, which costs a file system such as ext4 more than the
      // rename (a replace that holds the lock lets it go there after the
      // rename).
      struct stat old;
      error =
          RenameOver(file.from, file.to, ::stat(file.to.c_str(), &old) == 0 ? &old : nullptr, 0);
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
