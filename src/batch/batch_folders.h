// The current folder of a batch run, and the DOS commands that move it: a
// drive change ("C:") and CD, through the DRIVES.CFG of the folder the run
// starts in. As on DOS every drive keeps a current folder of its own: the
// drive the run starts on is at the start folder, any other drive at its
// root until a CD moves it, and a CD to another drive's folder moves that
// drive's folder only.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"

namespace kalvo {

class BatchFolders {
 public:
  /// Starts in the host folder `start` (an absolute path).
  explicit BatchFolders(std::string start);

  /// Reads DRIVES.CFG from the start folder, when there is one. False for a
  /// malformed one, `error` saying which line.
  bool LoadDriveConfig(std::string* error);

  /// The host folder the next program runs in.
  const std::string& current() const { return current_; }

  /// Makes `drive` ("C:") the current drive. Returns why it cannot (the
  /// drive is not mapped), or empty.
  std::string ChangeDrive(std::string_view drive);
  /// CD `path` (a DOS path: "\PCB\GEN", "..", "D:\FILES", "D:SUB"). Returns
  /// why it cannot, or empty.
  std::string ChangeDir(std::string_view path);
  /// What CD alone shows, in `shown`: the current folder in DOS form
  /// ("C:\KALVO"; a folder outside every drive in its host form,
  /// "\srv\pcb"). With `drive` ("D:"), that drive's folder, as "CD D:"
  /// shows it. Returns why it cannot (the drive is not mapped), or empty.
  std::string Show(std::string_view drive, std::string* shown) const;

 private:
  /// The drive letter of a host folder ('C'), or 0 outside every drive.
  char DriveOf(const std::string& host) const;
  /// The folder `drive` (0: none) is at; empty for a drive not mapped.
  std::string FolderOfDrive(char drive) const;
  std::string NotMapped(char drive) const;

  const std::string start_;
  DosFiles files_;
  /// The host folder of each mapped drive, "A:" first; empty for the others.
  std::string roots_[26];
  char drive_ = 0;
  std::string current_;
  /// The folder of each drive that was current or CD moved.
  std::map<char, std::string> folders_;
};

}  // namespace kalvo
