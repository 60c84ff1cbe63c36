// Another program holding a lock on a file: a child process that opens the
// file, takes the lock and keeps it until it is released, as a BBS node or
// a tool of the sysop's does.
#pragma once

#include <sys/types.h>

#include <string>

namespace kalvo {

class OtherProgramLock {
 public:
  /// How the other program locks.
  enum class Kind { kFlockShared, kFlockExclusive, kFcntlRead, kFcntlWrite };

  /// Starts the child, which locks `host_path` without waiting; held()
  /// tells whether it got the lock.
  OtherProgramLock(const std::string& host_path, Kind kind);
  ~OtherProgramLock() { Release(); }
  OtherProgramLock(const OtherProgramLock&) = delete;
  OtherProgramLock& operator=(const OtherProgramLock&) = delete;

  bool held() const { return held_; }
  /// Ends the child, and with it the lock.
  void Release();

 private:
  pid_t child_ = -1;
  int release_fd_ = -1;
  bool held_ = false;
};

/// Whether a lock of `kind` on `host_path` can be taken at once by another
/// process (a child that tries and ends).
bool OtherProgramCouldLock(const std::string& host_path, OtherProgramLock::Kind kind);

}  // namespace kalvo
