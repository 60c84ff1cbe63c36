// DOS file access on a Linux file tree: DOS paths with drive letters
// (mapped through DRIVES.CFG), case-insensitive names, DOS error numbers,
// share locks between programs, directory search with 8.3 wildcards, new
// files made exclusively, atomic replacement and the explanations of
// failures. The files it opens are DosFile (dos_file.h).
//
// Every operation returns a DOS error number (0 for success). No operation
// throws, except that a trapped key serviced inside it may unwind the
// program (the handler's own exception passes through).
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/folder_names.h"
#include "platform/dos/side_closer.h"
#include "platform/dos/waiting_replaces.h"
#include "platform/trap_service.h"

namespace kalvo {

/// The lock of LockCurrentFolder; let go when it goes.
class FolderLock {
 public:
  explicit FolderLock(int fd) : fd_(fd) {}
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

/// What a write does with a symbolic link at a name the program replaces
/// or locks. Names the program makes anew (temporary names, work files)
/// never follow a link at all: see DosFiles::OpenWrite.
enum class LinkAtName {
  /// One of the board's own files, which a sysop may keep as a link to the
  /// real file: the new contents go to the link's target, and the link
  /// stays, when the target lies inside the board (the folder tree of a
  /// mapped drive, or the folder the program was started in). A target
  /// anywhere else is refused as dos::kPathFileAccessError, so a planted
  /// link cannot make a run write outside the board.
  kFollowInsideBoard,
  /// A file only the program makes (a backup copy): a link found at the
  /// name is never followed; the new file takes the link's own place.
  kReplaceLink,
};

class DosFiles {
 public:
  /// The longest line a read hands over at once; see DosFile::ReadLine.
  static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;
  /// How many files ReplaceOnceSynced keeps waiting at most: enough that a
  /// commit of the journal serves many, few enough that the files it keeps
  /// open stay far below the usual limit of 1024.
  static constexpr std::size_t kMaxWaitingReplaces = 128;

  /// `host_cwd` is the Linux directory that is the program's current
  /// directory (the process's own is never used, so tests can run side by
  /// side). Drive mappings come from LoadDriveConfig.
  explicit DosFiles(std::string host_cwd);

  /// Reads DRIVES.CFG from the current directory, if there is one. Lines
  /// "X:=/host/dir"; blank lines and lines starting with ";" are ignored.
  /// Returns false for a malformed line; `error()` then says which.
  bool LoadDriveConfig();
  /// Sets a drive mapping directly.
  void MapDrive(char letter, std::string host_dir);
  const std::string& error() const { return error_; }
  /// The DRIVES.CFG that LoadDriveConfig read; empty when it found none.
  const std::string& drive_config() const { return drive_config_; }

  /// Trapped keys are serviced on each call.
  void SetTrapService(TrapService* traps) { traps_ = traps; }
  /// Keeps the names of each folder once read, for the rest of the run,
  /// so a name not spelled as on disk (a file not made yet, most often) is
  /// looked up without reading the folder again (see FolderNames).
  /// With `only_for`, the kept names answer only for the names it accepts
  /// (the program's own files): every other name is looked up on disk
  /// each time, so a file another program makes meanwhile under another
  /// spelling is still found. Switching it either way starts with no
  /// names kept.
  /// While it is on, the folders of the paths resolved are kept too, so a
  /// later path in a folder met before costs one look at its last name.
  void CacheFolderNames(bool on, bool (*only_for)(std::string_view name) = nullptr) {
    cache_names_ = on;
    cache_only_for_ = only_for;
    names_ = FolderNames();
    resolved_folders_.clear();
  }
  /// The bytes each read of a file opened from now on asks for (64 KB
  /// unless set): a program that streams large files through sets more,
  /// for fewer system calls.
  void SetReadBlockBytes(std::size_t bytes) { read_block_bytes_ = bytes; }

  /// Translates a DOS path to the host path of what exists (components
  /// matched without regard to case). For a file that does not exist yet,
  /// the directories must exist and the last name is kept as spelled.
  int ToHost(std::string_view dos_path, std::string* host_path);
  /// The DOS form of a host path ("C:\PCB\DIR3"), through the drive with
  /// the longest mapped folder holding it, in upper case as DOS shows
  /// names. A path outside every drive keeps its host form with "\" for
  /// "/" ("\home\sysop\pcb").
  std::string ToDos(const std::string& host_path) const;
  /// Why drive `letter` has no folder: where DRIVES.CFG is, or that none
  /// was found.
  std::string UnmappedDrive(char letter) const;
  /// `dos_path` as the explanations name a file: the DOS path and, where
  /// it translates, " (Linux path …)" after it.
  std::string WithLinuxPath(std::string_view dos_path);
  /// The current directory in DOS form.
  std::string CurrentDirectory() const;
  const std::string& host_cwd() const { return host_cwd_; }

  /// Opens for shared reading (another reader is fine, a writer's lock is
  /// error 70).
  int OpenRead(std::string_view path, std::unique_ptr<DosFile>* file);
  /// Creates a new file for writing, holding an exclusive lock: for the
  /// names a program makes anew (temporary names, work files, copies).
  /// The file is created exclusively and never through a symbolic link:
  /// a link at the name is removed, not followed, and so is a file left
  /// there by an earlier run, once its lock shows that no other program
  /// is writing it (70 while one holds it, as before).
  int OpenWrite(std::string_view path, std::unique_ptr<DosFile>* file);
  /// Opens one of the board's files for appending (created when missing,
  /// exclusively), exclusive lock; a link at the name as
  /// LinkAtName::kFollowInsideBoard says.
  int OpenAppend(std::string_view path, std::unique_ptr<DosFile>* file);
  /// Takes a writer's lock on a file that another is about to replace,
  /// without creating or changing it, so that it is waited for and fails
  /// as OpenWrite would (70 while another program holds it, 75 for a
  /// folder in its place, 76 for a missing folder). A file that does not
  /// exist yet is no error: `*file` is then empty; nor is a link at the
  /// name with LinkAtName::kReplaceLink (nothing to lock: the replace puts
  /// the file in the link's place).
  int OpenToReplace(std::string_view path, std::unique_ptr<DosFile>* file,
                    LinkAtName at_link = LinkAtName::kFollowInsideBoard);

  bool FileExists(std::string_view path);
  bool DirectoryExists(std::string_view path);
  /// The entry of one file (size, attributes, last-write stamp).
  int Stat(std::string_view path, DirEntry* entry);

  /// Files (not directories) matching a DOS wildcard pattern such as
  /// "C:\PCB\CONF????.CFG", in ascending order of the upper-cased name.
  /// No match is error 53; a missing directory 76.
  int FindFiles(std::string_view pattern, std::vector<DirEntry>* found);

  /// DOS rename: fails with 58 when the target exists (in any spelling),
  /// 74 when it lies on another file system.
  int Rename(std::string_view from, std::string_view to);
  /// Puts `from` in the place of `to` in one step (rename over the old
  /// file, then sync the folder), so a crash leaves the old or the new file
  /// whole. `from` must have been written and committed (DosFile::Commit)
  /// by the caller: it is not synced again here. It takes the old file's
  /// owner, group and access rights where the system allows. Across file
  /// systems: 74.
  /// With `folder_sync_later` the folder is synced by SyncPendingFolders,
  /// which the caller calls before any step that relies on the rename
  /// being on the disk, or at the latest when this object goes: for a run
  /// that replaces many files of one folder, none of which relies on an
  /// earlier one. A link at `to` as `at_link` says.
  int Replace(std::string_view from, std::string_view to, bool folder_sync_later = false,
              LinkAtName at_link = LinkAtName::kFollowInsideBoard);
  /// As Replace, for output that every run makes again whole from its
  /// inputs and that no later step needs on the disk: the rename alone,
  /// with no sync of the folder, so nothing waits for the disk (`from`
  /// need not be committed either). Readers see the old file or the new
  /// one, never a part; after a crash the file may be older than the
  /// last run's.
  /// With `free_old_here` an old file that loses its last name is freed
  /// by the rename itself, not on the side closer's thread: for a run's
  /// last step, which has nothing left to do meanwhile and would only wait
  /// for the thread.
  int ReplaceWithoutSync(std::string_view from, std::string_view to, bool free_old_here = false);
  /// Lets go of `file` on the side closer's thread: for a file another
  /// took the place of, whose last close frees its blocks and inode.
  /// A file with bytes still to write is closed here and now instead.
  void CloseAside(std::unique_ptr<DosFile> file);
  /// Syncs the folders of the replaces that waited (see Replace); returns
  /// the first error.
  int SyncPendingFolders();
  /// As Replace, for a run that replaces many files it did not commit one
  /// by one, relies on none of them until SyncPendingReplaces, and then
  /// writes a file that says they are done. The new file's writing to the
  /// disk starts now; it takes `to`'s place only once its bytes are on the
  /// disk, which it waits for together with other such files: one commit
  /// of the journal puts many on the disk, where a sync of each before its
  /// rename costs a commit each, and nothing waits for data other
  /// programs left in the cache, as a sync of the whole file system does.
  /// At most kMaxWaitingReplaces wait at once (each keeps `from` open and
  /// locked, so no other program takes the work name meanwhile). Any path
  /// this object is given whose last name is that of a waiting file puts
  /// the waiting files in place first, so the run always finds its own
  /// latest file. A data sync or rename that fails later is reported by
  /// SyncPendingReplaces, and the old file stays as it was.
  int ReplaceOnceSynced(std::string_view from, std::string_view to,
                        LinkAtName at_link = LinkAtName::kFollowInsideBoard);
  /// Puts every file that ReplaceOnceSynced left waiting in place (its
  /// bytes on the disk, then the rename), then syncs once each folder that
  /// got a file so (and the folders of the replaces that wait for their
  /// folder sync). Returns the first error of any of them since the last
  /// call.
  int SyncPendingReplaces();
  int Delete(std::string_view path);
  /// Copies a file's bytes to a new file (an older one is replaced); the
  /// copy keeps the original's date and time, as DOS COPY does, and is on
  /// the disk (synced) when this returns.
  /// The kernel copies the bytes where it can (copy_file_range, a clone
  /// on file systems that share blocks); the copy is committed, unless
  /// `sync_later`: its writing to the disk is then only started, and the
  /// caller must SyncFile it before it relies on it.
  int Copy(std::string_view from, std::string_view to, bool sync_later = false);
  /// Gives `to` the contents of `from` without copying them where it can:
  /// a second name of the same file (a hard link; its bytes are on the
  /// disk as far as the original's are, and it keeps the original's owner,
  /// rights and times). Where the file system refuses links (FAT, another
  /// file system, too many links) it makes a Copy with `sync_later`, which
  /// the caller must SyncFile. An older `to` is removed first. `*linked`
  /// tells which was done.
  int LinkOrCopy(std::string_view from, std::string_view to, bool* linked);
  /// Commits a closed file's bytes to the disk (an fsync of the file).
  int SyncFile(std::string_view path);
  /// Commits `file`, then syncs the folder that holds `path`: on a
  /// journalling file system the two wait for one commit of the journal,
  /// not two.
  int CommitWithFolder(DosFile& file, std::string_view path);
  ~DosFiles();
  DosFiles(const DosFiles&) = default;
  DosFiles& operator=(const DosFiles&) = default;
  /// True when both paths name one existing file (the same device and
  /// inode: another spelling, a link, another drive mapped to the folder).
  bool SameFile(std::string_view a, std::string_view b);
  /// Which existing file `path` names, as SameFile compares them: false
  /// when it names none. A program that asks the same question of many
  /// paths keeps the answer for the file they are compared with.
  bool IdentifyFile(std::string_view path, FileIdentity* identity);
  /// True when the file at `path` holds exactly `bytes`. Read without a
  /// lock, so that a caller holding the file's writer lock can ask; any
  /// failure to read it is a "no" (the new file then takes its place as
  /// usual).
  bool FileHoldsBytes(std::string_view path, std::string_view bytes);
  /// The whole of the file at `path`, read without a lock as FileHoldsBytes
  /// reads it: for a program that decides in memory whether a file it
  /// would write anew changes at all. False when it is missing, is no
  /// regular file, is larger than `limit` or cannot be read.
  bool ReadWholeFile(std::string_view path, std::size_t limit, std::string* bytes);
  /// Takes an exclusive lock on the current folder for the life of
  /// `*lock`, so that a second run of a program that writes its work files
  /// there waits for the first (70 while another holds it). The lock is
  /// the folder's own (flock): no file is made, and no reader of any file
  /// in it is held up. Where the folder takes no such lock, `*lock` stays
  /// empty and that is no error.
  int LockCurrentFolder(std::unique_ptr<FolderLock>* lock);

  /// For the program's file-error handler, when a failure with `error`
  /// ends the run or bypasses a directory: keeps, for standard error at
  /// the end, the DOS path of the last failed operation, the Linux path it
  /// became and the reason in plain words (only the number when the last
  /// failure had another one). The screen is not touched.
  void ReportFailure(int error);
  /// As ReportFailure, for a failure the run goes on after without
  /// counting it an error (a DIR file that is missing): kept as
  /// "warning: " + the explanation + "; " + `consequence`.
  void ReportWarning(int error, std::string_view consequence);
  /// Keeps a line of its own among the explanations (each once).
  void AddDiagnostic(std::string text);
  /// The DOS path of the last failed operation, as the program gave it.
  const std::string& last_failed_path() const { return last_failure_.dos_path; }
  /// The explanations kept by ReportFailure, each once, in order.
  const std::vector<std::string>& diagnostics() const { return diagnostics_; }

 private:
  friend class DosFile;
  /// The last failed operation, kept cheaply: its explanation is worked out
  /// only when it is reported.
  struct LastFailure {
    std::string dos_path;
    int error = 0;
    bool writing = false;
    int system_error = 0;  ///< errno of the failed call, when there was one
    /// A write refused at a symbolic link: the link and its target.
    std::string link;
    std::string link_target;
  };
  /// Where a write to the existing name `host` goes (see LinkAtName):
  /// `host` itself when it is no link or with kReplaceLink, else the
  /// link's target inside the board. A target outside is refused with
  /// dos::kPathFileAccessError and noted for the diagnostics.
  int WriteTarget(const std::string& host, LinkAtName at_link, std::string* target);
  /// True when the real path `path` lies in the board: the folder tree of
  /// a mapped drive or of the starting folder.
  bool InsideBoard(const std::string& path);
  /// Creates `host` exclusively (O_EXCL, no link followed) for `flags`,
  /// removing what an earlier run or another program left at the name
  /// first. A file descriptor, or a negative DOS error number.
  int CreateExclusive(const std::string& host, int flags);
  /// Removes what is at `host` to make room for a new file: a link or
  /// other non-file as it is, a regular file once its writer's lock shows
  /// nobody writes it.
  int RemoveStale(const std::string& host);
  /// Notes a failure for ReportFailure; returns `error`.
  int Noted(std::string_view dos_path, int error, bool writing);
  /// The reason of `failure` in plain words, and the Linux path it became
  /// (dos_diagnostics.cpp).
  std::string Explain(const LastFailure& failure);
  /// Explain of the last failure when `error` is its number (or, for the
  /// end of a file, of the file whose end was read last), else the number
  /// and its reason.
  std::string Explanation(int error);
  /// When a replace syncs its folder: at once, by SyncPendingFolders, or
  /// not at all.
  /// kOnceSynced: the rename too waits, for the file's data sync (see
  /// ReplaceOnceSynced).
  enum class FolderSync { kNow, kLater, kNever, kOnceSynced };
  /// `free_aside_bytes` as for RenameOver.
  int ReplaceOnDisk(std::string_view from, std::string_view to, FolderSync folder_sync,
                    LinkAtName at_link = LinkAtName::kFollowInsideBoard,
                    std::int64_t free_aside_bytes = kFreeOnTheSideBytes);
  /// Syncs a host folder.
  int SyncFolder(const std::string& dir);
  /// The rename of ReplaceOnDisk, and what follows it: an old file of
  /// `free_aside_bytes` or more is let go on the side closer's thread; the
  /// cached names follow. `old` is the file at `to`, nullptr when there is
  /// none.
  int RenameOver(const std::string& from, const std::string& to, const struct stat* old,
                 std::int64_t free_aside_bytes = kFreeOnTheSideBytes);
  /// ReplaceOnceSynced's part once `from` and `to` are checked: keeps
  /// `from` open and locked and starts its writing to the disk.
  int Wait(const std::string& from, const std::string& to, std::string_view dos_to,
           const struct stat& st, const struct stat* old);
  /// Puts the waiting files in place: every data sync first, so that they
  /// share commits of the journal, then the renames. The errors go to
  /// waiting_error_.
  void PutWaitingInPlace();
  /// Puts the waiting files in place first when the last name of
  /// `dos_path` is one of theirs.
  void PutInPlaceIfWaiting(std::string_view dos_path);
  int DeleteOnDisk(std::string_view path);
  int RenameOnDisk(std::string_view from, std::string_view to);
  int FindFilesOnDisk(std::string_view pattern, std::vector<DirEntry>* found);
  /// With `create` false a missing file is left missing (`*file` empty).
  int Open(std::string_view path, DosFile::Mode mode, std::unique_ptr<DosFile>* file,
           bool create = true, LinkAtName at_link = LinkAtName::kFollowInsideBoard);
  /// The host directory of the current drive's root: the mapped drive that
  /// contains the current directory, else "/".
  std::string CurrentDriveRoot() const;
  /// Copy's bytes through the kernel; kCopyInUserSpace when it cannot
  /// copy between these two files (and has written nothing).
  int CopyInKernel(DosFile& in, DosFile& out);
  static constexpr int kCopyInUserSpace = -1;
  /// ToHost, where the one look at a path spelled as on disk opens it with
  /// `open_flags` (which must not create it): `*fd` is then the open file,
  /// or -1 when it was not opened. Negative flags look with stat, as
  /// ToHost does.
  int ToHostOpening(std::string_view dos_path, int open_flags, std::string* host_path, int* fd);
  /// The walk's look-up of one name in a host folder: the exact spelling
  /// first, else the first name equal without regard to case.
  bool FindName(const std::string& dir, std::string_view name, std::string* actual,
                bool known_missing = false);
  /// While names are cached: a path whose folder part (as spelled) was
  /// resolved before in the run is looked at in that folder at once, as
  /// ToHostOpening would (see there). False when the walk must decide.
  bool LookInResolvedFolder(std::string_view dos_path, int open_flags, std::string* host_path,
                            int* fd);
  /// Keeps the host folder of a path that was found as spelled.
  void NoteResolvedFolder(std::string_view dos_path, const std::string& host_path);
  /// This program made or removed a file: the cached names follow.
  void NoteAdded(const std::string& host_path) {
    if (cache_names_) names_.Added(host_path);
  }
  void NoteRemoved(const std::string& host_path) {
    if (cache_names_) names_.Removed(host_path);
  }
  void Service() {
    if (traps_ != nullptr) traps_->ServiceTraps();
  }

  std::string host_cwd_;
  std::string drives_[26];
  std::string error_;
  /// Where DRIVES.CFG was found; empty when there is none.
  std::string drive_config_;
  LastFailure last_failure_;
  /// The file whose end was read last (see DosFile::PastEnd).
  std::string last_end_path_;
  /// A link refused by the operation under way, for Noted to keep.
  std::string refused_link_;
  std::string refused_link_target_;

  std::vector<std::string> diagnostics_;
  TrapService* traps_ = nullptr;
  bool cache_names_ = false;
  bool (*cache_only_for_)(std::string_view name) = nullptr;
  FolderNames names_;
  /// The host folder of each folder part of a DOS path (as spelled, "C:\PCB\DIRS\")
  /// resolved while names are cached; the comparator finds string_view keys.
  std::map<std::string, std::string, std::less<>> resolved_folders_;
  static constexpr std::size_t kMaxResolvedFolders = 4096;
  /// The last ToHostOpening found that the path names nothing on the disk.
  bool last_look_missing_ = false;
  /// Host folders whose replaces wait for their sync.
  std::set<std::string> pending_folders_;
  /// The files that wait for their data sync before their rename, and the
  /// first error met putting such files in place since the last
  /// SyncPendingReplaces.
  WaitingReplaces waiting_;
  int waiting_error_ = dos::kOk;

  /// A replaced file of this size or more is freed on the side closer's
  /// thread (made on the first; shared by copies of this object).
  static constexpr std::int64_t kFreeOnTheSideBytes = 256 * 1024;
  std::shared_ptr<SideCloser> side_closer_;
  std::size_t read_block_bytes_ = std::size_t{64} * 1024;
  /// The line-end masks of the buffer a ReadBufferedLines call walks.
  static constexpr std::size_t kMaskChunks = 1024;
  std::uint64_t line_end_masks_[kMaskChunks];
  /// The candidate entry lines of a ReadBufferedCandidates call (its line
  /// starts go into line_end_masks_).
  std::uint64_t candidate_masks_[kMaskChunks];
  /// Which blocks of candidate_masks_ hold a candidate, a bit each.
  std::uint64_t occupied_blocks_[kMaskChunks / 64];
  /// The read buffer of the last file closed, for the next one opened:
  /// a scan opens hundreds of files one after the other.
  std::string spare_read_buffer_;
  /// The largest read buffer of a file smaller than a block closed so
  /// far, for the next such file that finds no spare block.
  std::string spare_small_read_buffer_;
};

}  // namespace kalvo
