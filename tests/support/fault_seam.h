// Faults at the system calls of the file layer, for the failure paths that
// real files cannot produce on demand: a full disk at the Nth write, an
// I/O error at the Nth read or at every read of one file, a file system
// without hard links, a failed data sync; the order in which data and
// names reached the disk; and a count of the folder listings the programs
// make. The programs carry no hook for them: only test executables bind
// the seam, by linking with
// --wrap=read,pread,write,copy_file_range,fsync,fdatasync,rename,linkat,opendir
// (kalvo_tests does), so a test runs the readers, kernel copies and
// threaded scan of the programs themselves.
#pragma once

#include <cerrno>
#include <map>
#include <string>
#include <vector>

namespace kalvo::testing {

/// What goes wrong while a ScopedFaultPlan holds it. Only calls on regular
/// files and folders count: a pipe or a terminal is never failed.
struct FaultPlan {
  /// Fail the Nth write to a file (write() and copy_file_range() calls,
  /// counted from 1 across all files; 0 = never) with this errno.
  int fail_write_at = 0;
  int write_errno = ENOSPC;
  /// Fail every write to the file with this name (its last part, as on
  /// disk) with write_errno. Empty: none.
  std::string unwritable_file;
  /// Fail the Nth read of a file (read() and pread() calls; 0 = never).
  int fail_read_at = 0;
  int read_errno = EIO;
  /// Fail every read of the file with this name (its last part, as on
  /// disk, as a bad sector does: again on every try, on every thread,
  /// copy_file_range() from it too). Empty: none.
  std::string bad_file;
  /// The reads of bad_file that succeed before its reads fail (a bad
  /// sector further on in the file).
  int bad_file_good_reads = 0;
  /// The system calls counted so far.
  int writes = 0;
  int reads = 0;
  int bad_file_reads = 0;
  /// The file system refuses hard links, as FAT does (linkat: EPERM).
  bool refuse_links = false;
  /// Fail every fdatasync() with this errno (0 = never), as a write that
  /// failed on its way to the disk is reported.
  int data_sync_errno = 0;
  /// What reached the disk, in order: "sync NAME" for a file's fsync,
  /// "sync data NAME" for its fdatasync, "sync folder NAME" for a
  /// folder's fsync, "replace NAME" for a rename onto NAME (last parts of
  /// the names only). A writeback that is only started (sync_file_range
  /// without waiting) puts nothing on the disk for sure, so it is not
  /// wrapped and has no step here.
  std::vector<std::string> disk_order;
  /// How often each folder was opened for listing (opendir), by the last
  /// part of its path.
  std::map<std::string, int> folder_listings;
};

/// Puts `plan` in force for the life of the object (one at a time; the
/// object does not own it). The seam reads and updates it under a lock, so
/// a program's threads may meet it.
class ScopedFaultPlan {
 public:
  explicit ScopedFaultPlan(FaultPlan& plan);
  ~ScopedFaultPlan();
  ScopedFaultPlan(const ScopedFaultPlan&) = delete;
  ScopedFaultPlan& operator=(const ScopedFaultPlan&) = delete;
};

}  // namespace kalvo::testing
