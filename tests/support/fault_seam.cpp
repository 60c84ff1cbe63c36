// The wrapped system calls of the fault seam (see fault_seam.h). With no
// plan in force each one is the C library's call and nothing more.
#include "support/fault_seam.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

extern "C" {
// With the linker's --wrap=read, calls to read() in the linked objects go to __wrap_read, and
// __real_read resolves to the C library's read(). The other names here pair up the same way, so
// each needs its own --wrap entry.
ssize_t __real_read(int fd, void* buf, size_t count);
ssize_t __real_pread(int fd, void* buf, size_t count, off_t offset);
ssize_t __real_write(int fd, const void* buf, size_t count);
ssize_t __real_copy_file_range(int fd_in, off_t* off_in, int fd_out, off_t* off_out, size_t len,
                               unsigned int flags);
int __real_fsync(int fd);
int __real_fdatasync(int fd);
int __real_rename(const char* from, const char* to);
int __real_linkat(int from_dir, const char* from, int to_dir, const char* to, int flags);
DIR* __real_opendir(const char* name);
}

namespace kalvo::testing {
namespace {

// Guards the pointer and the counters and lists in the plan it points to. It is not recursive, so
// a function that holds it must not call another that takes it; OnDisk and FdName take no lock and
// may be called under it.
std::mutex plan_mutex;
FaultPlan* active_plan = nullptr;

/// A regular file or a folder: the seam leaves pipes, terminals and
/// sockets alone.
bool OnDisk(int fd, bool* folder = nullptr) {
  struct stat st;
  // A descriptor that fstat rejects counts as not on disk, so the real call runs and reports its
  // own error. `folder` is then left as the caller set it.
  if (::fstat(fd, &st) != 0) return false;
  if (folder != nullptr) *folder = S_ISDIR(st.st_mode);
  return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept: "a/b.txt"
// and "b.txt" both give "b.txt".
std::string LastPart(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string FdName(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  ssize_t n = ::readlink(link, target, sizeof target - 1);
  // readlink adds no terminating zero, so the length comes from n. On failure the name is empty,
  // which matches no file because callers skip empty plan names.
  return n < 0 ? std::string() : LastPart(std::string(target, static_cast<std::size_t>(n)));
}

/// The errno for this read of `fd`, or 0 to let it through.
int ReadFault(int fd) {
  std::lock_guard<std::mutex> lock(plan_mutex);
  if (active_plan == nullptr || !OnDisk(fd)) return 0;
  FaultPlan& plan = *active_plan;
  // Counted before the comparison, so the first read is number 1 and a plan value of 0 never
  // matches.
  ++plan.reads;
  if (plan.reads == plan.fail_read_at) return plan.read_errno;
  // The count goes up only for reads of this file that got past the check above. With
  // bad_file_good_reads at 2, its reads 1 and 2 pass, and the third and later ones fail.
  if (!plan.bad_file.empty() && FdName(fd) == plan.bad_file &&
      ++plan.bad_file_reads > plan.bad_file_good_reads)
    return plan.read_errno;
  return 0;
}

/// The errno for this write to `fd` (copied from `from`, or -1), or 0.
int WriteFault(int fd, int from = -1) {
  std::lock_guard<std::mutex> lock(plan_mutex);
  if (active_plan == nullptr || !OnDisk(fd)) return 0;
  FaultPlan& plan = *active_plan;
  ++plan.writes;
  if (plan.writes == plan.fail_write_at) return plan.write_errno;
  if (!plan.unwritable_file.empty() && FdName(fd) == plan.unwritable_file) return plan.write_errno;
  // For a copy, the faults of the destination are tested first; a bad source then fails it with
  // the read error.
  if (from >= 0 && !plan.bad_file.empty() && FdName(from) == plan.bad_file) return plan.read_errno;
  return 0;
}

void Note(const std::string& step) {
  std::lock_guard<std::mutex> lock(plan_mutex);
  // Tested again under this lock, since the plan may have ended after the caller asked Active().
  if (active_plan != nullptr) active_plan->disk_order.push_back(step);
}

void CountListing(const char* folder) {
  std::lock_guard<std::mutex> lock(plan_mutex);
  if (active_plan != nullptr) ++active_plan->folder_listings[LastPart(folder)];
}

bool Active() {
  std::lock_guard<std::mutex> lock(plan_mutex);
  return active_plan != nullptr;
}

bool RefusesLinks() {
  std::lock_guard<std::mutex> lock(plan_mutex);
  return active_plan != nullptr && active_plan->refuse_links;
}

int DataSyncFault() {
  std::lock_guard<std::mutex> lock(plan_mutex);
  return active_plan == nullptr ? 0 : active_plan->data_sync_errno;
}

template <typename Result>
Result Fail(int error) {
  // Set last, after the helper has released the lock, so the caller sees this value with the -1.
  errno = error;
  return static_cast<Result>(-1);
}

}  // namespace

ScopedFaultPlan::ScopedFaultPlan(FaultPlan& plan) {
  std::lock_guard<std::mutex> lock(plan_mutex);
  // Only the address is kept, so the plan must outlive this object.
  active_plan = &plan;
}

ScopedFaultPlan::~ScopedFaultPlan() {
  std::lock_guard<std::mutex> lock(plan_mutex);
  // Taking the lock waits out any helper still using the plan, so the test may read or destroy it
  // afterwards. No earlier plan is restored.
  active_plan = nullptr;
}

}  // namespace kalvo::testing

using kalvo::testing::Active;
using kalvo::testing::CountListing;
using kalvo::testing::DataSyncFault;
using kalvo::testing::Fail;
using kalvo::testing::FdName;
using kalvo::testing::LastPart;
using kalvo::testing::Note;
using kalvo::testing::OnDisk;
using kalvo::testing::ReadFault;
using kalvo::testing::RefusesLinks;
using kalvo::testing::WriteFault;

extern "C" {

ssize_t __wrap_read(int fd, void* buf, size_t count) {
  if (int error = ReadFault(fd)) return Fail<ssize_t>(error);
  return __real_read(fd, buf, count);
}

ssize_t __wrap_pread(int fd, void* buf, size_t count, off_t offset) {
  if (int error = ReadFault(fd)) return Fail<ssize_t>(error);
  return __real_pread(fd, buf, count, offset);
}

ssize_t __wrap_write(int fd, const void* buf, size_t count) {
  if (int error = WriteFault(fd)) return Fail<ssize_t>(error);
  return __real_write(fd, buf, count);
}

ssize_t __wrap_copy_file_range(int fd_in, off_t* off_in, int fd_out, off_t* off_out, size_t len,
                               unsigned int flags) {
  // The destination comes first because the call counts as a write to it.
  if (int error = WriteFault(fd_out, fd_in)) return Fail<ssize_t>(error);
  return __real_copy_file_range(fd_in, off_in, fd_out, off_out, len, flags);
}

int __wrap_fsync(int fd) {
  // The real call comes first, so disk_order records only syncs that succeeded.
  int result = __real_fsync(fd);
  bool folder = false;
  if (result == 0 && Active() && OnDisk(fd, &folder))
    Note((folder ? "sync folder " : "sync ") + FdName(fd));
  return result;
}

int __wrap_fdatasync(int fd) {
  if (OnDisk(fd)) {
    // A planned fault returns before the real sync, so no step is noted.
    if (int error = DataSyncFault()) return Fail<int>(error);
  }
  int result = __real_fdatasync(fd);
  if (result == 0 && Active() && OnDisk(fd)) Note("sync data " + FdName(fd));
  return result;
}

int __wrap_rename(const char* from, const char* to) {
  int result = __real_rename(from, to);
  if (result == 0 && Active()) Note("replace " + LastPart(to));
  return result;
}

int __wrap_linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
  if (RefusesLinks()) return Fail<int>(EPERM);
  return __real_linkat(from_dir, from, to_dir, to, flags);
}

DIR* __wrap_opendir(const char* name) {
  // Counted before the open, so a folder that cannot be opened counts too.
  CountListing(name);
  return __real_opendir(name);
}

}  // extern "C"
