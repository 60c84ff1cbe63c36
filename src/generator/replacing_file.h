// An output file that takes the place of an older one only when whole: a
// header file or the /B backup of a DIR file, which a node of the board
// may read at any time and which a full disk, a crash or a power cut must
// not leave cut short.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "common/temporary_file.h"
#include "generator/file_guard.h"
#include "platform/dos/dos_files.h"

namespace kalvo {

class ReplacingFile {
 public:
  /// `temporary_name` lies in the folder of `name`, so that a rename puts
  /// it in its place. `at_link`: what a symbolic link at `name` gets (a
  /// header file may be the sysop's link; a backup is the run's own).
  ReplacingFile(DosFiles& files, FileGuard& guard, std::string name,
                const std::string& temporary_name,
                LinkAtName at_link = LinkAtName::kFollowInsideBoard)
      : files_(files),
        guard_(guard),
        name_(std::move(name)),
        at_link_(at_link),
        temporary_(files, temporary_name) {}

  /// Locks the file under its own name as a writer would, so a file that
  /// another program holds is waited for and every failure is the one of
  /// writing it in place; then creates the temporary file. Both through
  /// the error policy; returns the error it let go on (0: ready).
  int Open();
  /// The two steps of Open, for a caller that may keep the older file:
  /// Lock, then OlderFileHolds, and CreateTemporary only when it does not.
  int Lock();
  /// True when the older file already holds exactly `bytes`; leaving it
  /// as it is then keeps its time and costs no new file.
  bool OlderFileHolds(std::string_view bytes);
  int CreateTemporary();
  /// Where the bytes go, through FileGuard::WriteTo or guarded writes.
  OutFile& out() { return out_; }
  /// Closes the temporary file and, when it is `complete` and no write
  /// recorded in out().error failed, puts it in the place of the file
  /// while that is still locked. The close and the rename go through the
  /// error policy (a failure stays in the error flag). Returns the first
  /// error; the older file is then as it was, and the temporary file goes
  /// with this object.
  int Finish(bool complete = true);

 private:
  DosFiles& files_;
  FileGuard& guard_;
  std::string name_;
  LinkAtName at_link_;
  // Declared in this order so that, on any way out, the temporary file is
  // closed, then removed unless it took its place, then the lock goes.
  std::unique_ptr<DosFile> lock_;
  TemporaryFile temporary_;
  OutFile out_;
};

}  // namespace kalvo
