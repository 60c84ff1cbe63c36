// DOS file operations on the host tree: opening with share locks, existence
// tests, directory search, rename, atomic replace, delete and copy.
#include "platform/dos/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/dos/wildcard.h"
#include "platform/host_path.h"

namespace kalvo {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

DirEntry EntryFromStat(std::string name, const struct stat& st) {
  DirEntry entry;
  entry.name = std::move(name);
  if (S_ISDIR(st.st_mode)) {
    entry.attributes = attr::kDirectory;
  } else {
    entry.attributes = attr::kArchive;
    entry.size = st.st_size;
  }
  if ((st.st_mode & 0222) == 0) entry.attributes |= attr::kReadOnly;
  entry.stamp = DosStampFromUnix(st.st_mtime);
  return entry;
}

// The DOS error of a lock that was not granted.
int LockError(int error) {
  switch (error) {
    case EAGAIN:
    case EACCES:
      return dos::kPermissionDenied;
    case ENOLCK:
      return dos::kTooManyFiles;
    case EINVAL:
    case EOPNOTSUPP:
    case ENOSYS:
      return dos::kOk;  // a file system without locks: open unlocked
    default:
      return dos::FromErrno(error);
  }
}

// Takes the share lock of a DOS open: shared for readers, exclusive for
// writers, never waiting. Programs lock files in two ways that Linux keeps
// apart on a local disk, fcntl record locks and flock, so both are taken:
// a lock of either kind held by another program is a conflict. (Where
// flock is built on record locks, as over NFS, the second lock is of the
// same kind and owner as the first and changes nothing.) Both go when the
// file is closed.
int Lock(int fd, bool exclusive) {
  struct flock fl {};
  fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;
  if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) return LockError(errno);
  if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) return LockError(errno);
  return dos::kOk;
}

// The file that takes an old one's place keeps its owner, group and access
// rights, so a BBS run under another user that may read or write it still
// can. Only where we are allowed to set them (the owner takes root, a
// group one the user is in); otherwise the new file keeps its own. The
// owner goes first: changing it may clear the set-id bits.
void KeepOwnerAndMode(int fd, const struct stat& now, const struct stat& old) {
  const bool owner_differs = now.st_uid != old.st_uid || now.st_gid != old.st_gid;
  if (owner_differs && ::fchown(fd, old.st_uid, old.st_gid) != 0 && errno == EPERM &&
      now.st_gid != old.st_gid) {
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  if (owner_differs || (old.st_mode & 07777) != (now.st_mode & 07777)) {
    (void)::fchmod(fd, old.st_mode & 07777);
  }
}

int SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return dos::FromErrno(errno, true);
  int synced = ::fsync(fd);
  int sync_errno = errno;
  ::close(fd);
  // Some file systems cannot sync a directory; the rename itself stands.
  if (synced == 0 || sync_errno == EINVAL) return dos::kOk;
  return dos::FromErrno(sync_errno);
}

}  // namespace

int DosFiles::RemoveStale(const std::string& host) {
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return errno == ENOENT ? dos::kOk : dos::FromErrno(errno);
  if (S_ISDIR(st.st_mode)) return dos::kPathFileAccessError;
  if (S_ISREG(st.st_mode)) {
    // Another program may be writing it (a second run of the same work):
    // its lock is waited for as any writer's. Opened without following a
    // link, and without waiting for a reader should it have become a FIFO.
    const int fd = ::open(host.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno != ELOOP && errno != ENXIO) return dos::FromErrno(errno, true);
    if (fd >= 0) {
      const int err = Lock(fd, true);
      if (err != dos::kOk) {
        ::close(fd);
        return err;
      }
      const int unlinked = ::unlink(host.c_str());
      const int unlink_errno = errno;
      ::close(fd);
      if (unlinked != 0 && unlink_errno != ENOENT) return dos::FromErrno(unlink_errno, true);
      NoteRemoved(host);
      return dos::kOk;
    }
  }
  // A symbolic link (dangling or not), a FIFO, a socket or a device: only
  // the name goes; whatever it leads to is never opened.
  if (::unlink(host.c_str()) != 0 && errno != ENOENT) return dos::FromErrno(errno, true);
  NoteRemoved(host);
  return dos::kOk;
}

int DosFiles::CreateExclusive(const std::string& host, int flags) {
  // O_EXCL with O_CREAT follows no link, not even a dangling one: the new
  // file is made right here or not at all. Another program that makes the
  // same name between the removal and the creation is met on the next
  // round, by its lock.
  for (int round = 0; round < 4; ++round) {
    const int fd = ::open(host.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      NoteAdded(host);
      return fd;
    }
    if (errno != EEXIST) return -dos::FromErrno(errno, true);
    if (int err = RemoveStale(host)) return -err;
  }
  return -dos::kPermissionDenied;
}

int DosFiles::Open(std::string_view path, DosFile::Mode mode, std::unique_ptr<DosFile>* file,
                   bool create, LinkAtName at_link) {
  Service();
  file->reset();
  int flags = O_CLOEXEC;
  switch (mode) {
    case DosFile::Mode::kRead:
      flags |= O_RDONLY;
      break;
    case DosFile::Mode::kWrite:
      flags |= O_WRONLY;
      break;
    case DosFile::Mode::kAppend:
      // A link at the name is looked at before it is followed.
      flags |= O_WRONLY | O_APPEND | O_NOFOLLOW;
      break;
  }
  std::string host;
  int fd = -1;
  if (mode == DosFile::Mode::kWrite) {
    // A new file, made exclusively where the walk found its folder.
    if (int err = ToHost(path, &host)) return err;
    fd = CreateExclusive(host, flags);
    if (fd < 0) return -fd;
  } else {
    // A file that exists as spelled is opened by the one look at its
    // path; only one that does not is created, after the walk has found
    // its folder.
    if (int err = ToHostOpening(path, flags, &host, &fd)) return err;
    if (fd < 0 && mode == DosFile::Mode::kAppend) {
      struct stat link_st;
      if (::lstat(host.c_str(), &link_st) == 0 && S_ISLNK(link_st.st_mode)) {
        if (at_link == LinkAtName::kReplaceLink) return dos::kOk;  // nothing to lock
        if (int err = WriteTarget(host, at_link, &host)) return err;
      }
      fd = ::open(host.c_str(), flags);
      if (fd < 0 && errno == ENOENT) {
        if (!create) return dos::kOk;
        fd = CreateExclusive(host, flags);
        if (fd < 0) return -fd;
      }
    } else if (fd < 0) {
      // A name the walk found missing is not looked for a second time.
      if (last_look_missing_) {
        errno = ENOENT;
      } else {
        fd = ::open(host.c_str(), flags);
      }
    }
  }
  if (fd < 0) return dos::FromErrno(errno, mode != DosFile::Mode::kRead);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int err = dos::FromErrno(errno);
    ::close(fd);
    return err;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    return dos::kPathFileAccessError;
  }
  if (int err = Lock(fd, mode != DosFile::Mode::kRead)) {
    ::close(fd);
    return err;
  }
  file->reset(new DosFile(*this, fd, mode, std::move(host)));
  (*file)->dos_path_ = path;
  (*file)->opened_mtime_ = st.st_mtime;
  (*file)->identity_ = {static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)};
  if (mode == DosFile::Mode::kRead && S_ISREG(st.st_mode)) {
    (*file)->unread_ = st.st_size;
    (*file)->opened_size_ = st.st_size;
    (*file)->eof_ = st.st_size == 0;
  }
  if (mode == DosFile::Mode::kRead) (*file)->TakeReadBuffer((*file)->unread_);
  return dos::kOk;
}

int DosFiles::OpenRead(std::string_view path, std::unique_ptr<DosFile>* file) {
  return Noted(path, Open(path, DosFile::Mode::kRead, file), false);
}

int DosFiles::OpenWrite(std::string_view path, std::unique_ptr<DosFile>* file) {
  return Noted(path, Open(path, DosFile::Mode::kWrite, file), true);
}

int DosFiles::OpenAppend(std::string_view path, std::unique_ptr<DosFile>* file) {
  return Noted(path, Open(path, DosFile::Mode::kAppend, file), true);
}

int DosFiles::OpenToReplace(std::string_view path, std::unique_ptr<DosFile>* file,
                            LinkAtName at_link) {
  // Opened for appending, which writes nothing unless asked to.
  return Noted(path, Open(path, DosFile::Mode::kAppend, file, false, at_link), true);
}

bool DosFiles::FileExists(std::string_view path) {
  std::string host;
  if (ToHost(path, &host) != dos::kOk) return false;
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DosFiles::DirectoryExists(std::string_view path) {
  std::string host;
  if (ToHost(path, &host) != dos::kOk) return false;
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int DosFiles::Stat(std::string_view path, DirEntry* entry) {
  std::string host;
  if (int err = ToHost(path, &host)) return err;
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return dos::FromErrno(errno);
  *entry = EntryFromStat(HostLastName(host), st);
  return dos::kOk;
}

int DosFiles::FindFilesOnDisk(std::string_view pattern, std::vector<DirEntry>* found) {
  Service();
  found->clear();
  std::size_t split = pattern.size();
  while (split > 0 && !IsSeparator(pattern[split - 1])) --split;
  if (split == 0 && pattern.size() >= 2 && pattern[1] == ':') split = 2;
  std::string_view dir_part = pattern.substr(0, split);
  std::string_view name = pattern.substr(split);
  std::string dir = host_cwd_;
  if (!dir_part.empty()) {
    if (int err = ToHost(dir_part, &dir)) return err;
  }
  if (int err = dos::FolderError(dir)) return err;
  if (name.empty()) return dos::kFileNotFound;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return dos::FromErrno(errno, true);
  std::vector<std::pair<std::string, DirEntry>> matches;
  while (dirent* e = ::readdir(d)) {
    std::string_view entry_name(e->d_name);
    if (!MatchDosWildcard(name, entry_name)) continue;
    std::string host = dir == "/" ? "/" + std::string(entry_name) : dir + "/" + e->d_name;
    struct stat st;
    if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    matches.emplace_back(DosUpper(entry_name), EntryFromStat(std::string(entry_name), st));
  }
  ::closedir(d);
  if (matches.empty()) return dos::kFileNotFound;
  std::sort(matches.begin(), matches.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  found->reserve(matches.size());
  for (auto& m : matches) found->push_back(std::move(m.second));
  return dos::kOk;
}

int DosFiles::RenameOnDisk(std::string_view from, std::string_view to) {
  std::string host_from;
  std::string host_to;
  if (int err = ToHost(from, &host_from)) return err;
  struct stat st;
  if (::lstat(host_from.c_str(), &st) != 0) return dos::FromErrno(errno);
  if (int err = ToHost(to, &host_to)) return err;
  // The target was matched without regard to case, so any spelling of an
  // existing name counts as existing.
  if (::lstat(host_to.c_str(), &st) == 0) return dos::kFileExists;
  bool renamed =
      ::renameat2(AT_FDCWD, host_from.c_str(), AT_FDCWD, host_to.c_str(), RENAME_NOREPLACE) == 0;
  if (!renamed && errno != EINVAL && errno != ENOSYS) return dos::FromErrno(errno, true);
  // A file system that cannot refuse to replace: the test above stands.
  if (!renamed && ::rename(host_from.c_str(), host_to.c_str()) != 0)
    return dos::FromErrno(errno, true);
  NoteRemoved(host_from);
  NoteAdded(host_to);
  return dos::kOk;
}

DosFiles::~DosFiles() {
  PutWaitingInPlace();
  SyncPendingFolders();
}

int DosFiles::SyncFolder(const std::string& dir) { return SyncDirectory(dir); }

int DosFiles::SyncPendingFolders() {
  int first = dos::kOk;
  for (const std::string& dir : pending_folders_) {
    int err = SyncFolder(dir);
    if (first == dos::kOk) first = err;
  }
  pending_folders_.clear();
  return first;
}

int DosFiles::SyncFile(std::string_view path) {
  std::string host;
  if (int err = ToHost(path, &host)) return Noted(path, err, true);
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Noted(path, dos::FromErrno(errno), true);
  int synced = ::fsync(fd);
  int sync_errno = errno;
  ::close(fd);
  if (synced != 0 && sync_errno != EINVAL) return Noted(path, dos::FromErrno(sync_errno), true);
  return dos::kOk;
}

int DosFiles::CommitWithFolder(DosFile& file, std::string_view path) {
  std::string host;
  if (int err = ToHost(path, &host)) return Noted(path, err, true);
  // The file first: on a journalling file system its commit takes along
  // every change made to the folder before it, and the folder's sync then
  // has nothing left to wait for. (Synced side by side on two threads the
  // two share a commit too, but under load the second thread waits for a
  // processor longer than the sync takes on a file system in memory.)
  if (int err = file.Commit()) return err;
  if (int err = SyncFolder(HostFolder(host))) return Noted(path, err, true);
  return dos::kOk;
}

int DosFiles::ReplaceOnDisk(std::string_view from, std::string_view to, FolderSync folder_sync,
                            LinkAtName at_link, std::int64_t free_aside_bytes) {
  std::string host_from;
  std::string host_to;
  if (int err = ToHost(from, &host_from)) return err;
  if (int err = ToHost(to, &host_to)) return err;
  // A sysop may keep a DIR or configuration file as a link to the real
  // file: the new contents take the real file's place, and the link stays
  // (only for a target inside the board).
  if (int err = WriteTarget(host_to, at_link, &host_to)) return err;
  struct stat st;
  if (::stat(host_from.c_str(), &st) != 0) return dos::FromErrno(errno);
  if (S_ISDIR(st.st_mode)) return dos::kPathFileAccessError;
  struct stat old_st;
  const bool replacing = ::stat(host_to.c_str(), &old_st) == 0;
  if (folder_sync == FolderSync::kOnceSynced)
    return Wait(host_from, host_to, to, st, replacing ? &old_st : nullptr);
  // The caller has committed the new file's bytes; what it takes of the
  // old file (owner, group, rights) goes to the disk with the rename. A
  // file with another name (a backup linked to its original) keeps its
  // own: changing it would change the original too.
  int fd = !replacing || st.st_nlink > 1 ? -1 : ::open(host_from.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    KeepOwnerAndMode(fd, st, old_st);
    ::close(fd);
  }
  if (int err = RenameOver(host_from, host_to, replacing ? &old_st : nullptr, free_aside_bytes))
    return err;
  switch (folder_sync) {
    case FolderSync::kNow:
      return SyncFolder(HostFolder(host_to));
    case FolderSync::kLater:
      pending_folders_.insert(HostFolder(host_to));
      break;
    case FolderSync::kNever:
    case FolderSync::kOnceSynced:
      break;
  }
  return dos::kOk;
}

int DosFiles::RenameOver(const std::string& from, const std::string& to, const struct stat* old,
                         std::int64_t free_aside_bytes) {
  // A large file that loses its last name here is held across the rename
  // and let go on the side closer's thread, which then frees its blocks.
  int old_fd = -1;
  if (old != nullptr && S_ISREG(old->st_mode) && old->st_nlink == 1 &&
      old->st_size >= free_aside_bytes)
    old_fd = ::open(to.c_str(), O_PATH | O_CLOEXEC);
  if (::rename(from.c_str(), to.c_str()) != 0) {
    const int rename_errno = errno;
    if (old_fd >= 0) ::close(old_fd);
    errno = rename_errno;
    return dos::FromErrno(rename_errno, true);
  }
  if (old_fd >= 0) {
    if (side_closer_ == nullptr) side_closer_ = std::make_shared<SideCloser>();
    side_closer_->Close(old_fd);
  }
  NoteRemoved(from);
  NoteAdded(to);
  return dos::kOk;
}

int DosFiles::Wait(const std::string& from, const std::string& to, std::string_view dos_to,
                   const struct stat& st, const struct stat* old) {
  if (waiting_.size() >= kMaxWaitingReplaces) PutWaitingInPlace();
  // Held open, with a writer's lock, until it is in place: another run
  // that would make the same work name meets the lock and waits, instead
  // of removing this file as one left behind.
  const int fd = ::open(from.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return dos::FromErrno(errno, true);
  struct stat now;
  if (::fstat(fd, &now) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev) {
    ::close(fd);
    return dos::kPathFileAccessError;  // another file took the name since
  }
  if (int err = Lock(fd, true)) {
    ::close(fd);
    return err;
  }
  if (old != nullptr && st.st_nlink <= 1) KeepOwnerAndMode(fd, st, *old);
  // Only started: the data sync before the rename then finds the bytes
  // written, or on their way, beside those of the files before it.
  (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  waiting_.Add(WaitingReplace{fd, from, to, std::string(dos_to)},
               {WaitingName(from), WaitingName(to), WaitingName(dos_to)});
  return dos::kOk;
}

void DosFiles::CloseAside(std::unique_ptr<DosFile> file) {
  if (file == nullptr || file->fd_ < 0 || file->mode_ == DosFile::Mode::kRead ||
      !file->buffer_.empty())
    return;  // closed by the unique_ptr, as any file
  const int fd = std::exchange(file->fd_, -1);
  file.reset();
  if (side_closer_ == nullptr) side_closer_ = std::make_shared<SideCloser>();
  side_closer_->Close(fd);
}

bool DosFiles::SameFile(std::string_view a, std::string_view b) {
  FileIdentity id_a;
  FileIdentity id_b;
  return IdentifyFile(a, &id_a) && IdentifyFile(b, &id_b) && id_a == id_b;
}

bool DosFiles::IdentifyFile(std::string_view path, FileIdentity* identity) {
  std::string host;
  struct stat st;
  if (ToHost(path, &host) != dos::kOk || ::stat(host.c_str(), &st) != 0) return false;
  identity->device = static_cast<std::uint64_t>(st.st_dev);
  identity->inode = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

bool DosFiles::FileHoldsBytes(std::string_view path, std::string_view bytes) {
  std::string host;
  if (ToHost(path, &host) != dos::kOk) return false;
  // A plain descriptor: no lock, so it neither waits for nor drops the
  // locks this program holds on the file through its own descriptors.
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::uint64_t>(st.st_size) == bytes.size();
  char block[16 * 1024];
  std::size_t at = 0;
  while (same && at < bytes.size()) {
    ssize_t got = ::read(fd, block, std::min(sizeof block, bytes.size() - at));
    if (got < 0 && errno == EINTR) continue;
    same = got > 0 && bytes.compare(at, static_cast<std::size_t>(got), block,
                                    static_cast<std::size_t>(got)) == 0;
    if (same) at += static_cast<std::size_t>(got);
  }
  ::close(fd);
  return same;
}

int DosFiles::DeleteOnDisk(std::string_view path) {
  std::string host;
  if (int err = ToHost(path, &host)) return err;
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return dos::FromErrno(errno);
  if (S_ISDIR(st.st_mode)) return dos::kPathFileAccessError;
  if (::unlink(host.c_str()) != 0) return dos::FromErrno(errno);
  NoteRemoved(host);
  return dos::kOk;
}

int DosFiles::CopyInKernel(DosFile& in, DosFile& out) {
  loff_t in_at = 0;
  loff_t out_at = 0;
  for (;;) {
    Service();
    ssize_t n = ::copy_file_range(in.fd_, &in_at, out.fd_, &out_at, 1 << 20, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      bool unsupported = errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                         errno == EOPNOTSUPP || errno == EBADF;
      if (unsupported && out_at == 0) return kCopyInUserSpace;
      return dos::FromErrno(errno);
    }
    out.written_ = out_at;
    if (n == 0) return dos::kOk;
  }
}

int DosFiles::LinkOrCopy(std::string_view from, std::string_view to, bool* linked) {
  Service();
  *linked = false;
  std::string host_from;
  std::string host_to;
  if (int err = ToHost(from, &host_from)) return err;
  if (int err = ToHost(to, &host_to)) return err;
  struct stat st;
  if (::lstat(host_to.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return dos::kPathFileAccessError;
    if (::unlink(host_to.c_str()) != 0) return Noted(to, dos::FromErrno(errno), true);
    NoteRemoved(host_to);
  }
  // A DIR file kept as a link to the real file: the real file gets the
  // second name, as Replace puts the new contents in its place.
  if (::linkat(AT_FDCWD, host_from.c_str(), AT_FDCWD, host_to.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    NoteAdded(host_to);
    *linked = true;
    return dos::kOk;
  }
  switch (errno) {
    case EPERM:       // FAT and others without links; a protected link
    case EOPNOTSUPP:  // no links on this file system
    case EXDEV:       // the real file of a symbolic link lies elsewhere
    case EMLINK:      // the file has as many names as it may
    case ENOSYS:
      return Copy(from, to, true);
    default:
      return Noted(to, dos::FromErrno(errno, true), true);
  }
}

int DosFiles::Copy(std::string_view from, std::string_view to, bool sync_later) {
  std::unique_ptr<DosFile> in;
  if (int err = OpenRead(from, &in)) return err;
  std::string host_to;
  if (int err = ToHost(to, &host_to)) return err;
  if (host_to == in->host_path()) return dos::kPathFileAccessError;  // onto itself
  std::unique_ptr<DosFile> out;
  if (int err = OpenWrite(to, &out)) return err;
  // A copy that fails or is cut short (a trapped key, Ctrl-C) leaves no
  // part of itself: the destination, made anew by OpenWrite, goes.
  struct Unfinished {
    DosFiles* files;
    DosFile* out;
    ~Unfinished() {
      if (out == nullptr) return;
      const std::string path = out->host_path();
      out->Abandon();
      if (::unlink(path.c_str()) == 0) files->NoteRemoved(path);
    }
  } unfinished{this, out.get()};
  int err = CopyInKernel(*in, *out);
  if (err == kCopyInUserSpace) {
    std::string block;
    for (;;) {
      err = in->ReadBytes(64 * 1024, &block);
      if (err == dos::kInputPastEnd) break;
      if (err != dos::kOk) return err;
      if (int werr = out->Write(block)) return werr;
    }
    err = dos::kOk;
  }
  if (err != dos::kOk) return err;
  // The copy is on the disk before the caller goes on (a backup is relied
  // on by the step that replaces its original), or it is on its way and
  // the caller syncs it before that step.
  err = sync_later ? out->StartWriteback() : out->Commit();
  if (err != dos::kOk) return err;
  err = out->Close();
  if (err != dos::kOk) return err;
  unfinished.out = nullptr;
  // Like DOS COPY, the copy keeps the date and time of the original.
  struct stat st;
  if (::stat(in->host_path().c_str(), &st) == 0) {
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, out->host_path().c_str(), times, 0);
  }
  return in->Close();
}

}  // namespace kalvo
