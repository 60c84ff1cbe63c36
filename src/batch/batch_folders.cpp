/*
 * Keeps track of where a batch run stands on its DOS drives, as Linux folders. LoadDriveConfig has
 * to succeed first: it fills the drive roots and the starting drive that the other calls read.
 * ChangeDrive and ChangeDir then move the stored folders, and Show turns one back into DOS form. A
 * move that fails returns its reason as text and leaves the stored folders as they were.
 */
#include "batch/batch_folders.h"

#include <sys/stat.h>

#include <utility>

namespace kalvo {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && Upper(path[0]) >= 'A' && Upper(path[0]) <= 'Z';
}

bool IsFolder(const std::string& host) {
  struct stat info {};
  return ::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

BatchFolders::BatchFolders(std::string start)
    : start_(std::move(start)), files_(start_), current_(start_) {}

bool BatchFolders::LoadDriveConfig(std::string* error) {
  if (!files_.LoadDriveConfig()) {
    *error = files_.error();
    return false;
  }
  // A letter that does not resolve keeps its empty root, which is how the other methods recognise
  // a drive that is not mapped. C: goes to roots_[2], as 'C' - 'A' is 2.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string root;
    if (files_.ToHost(std::string(1, letter) + ":\\", &root) == dos::kOk) {
      roots_[letter - 'A'] = root;
    }
  }
  drive_ = DriveOf(start_);
  folders_[drive_] = start_;
  return true;
}

char BatchFolders::DriveOf(const std::string& host) const {
  const std::string dos = files_.ToDos(host);
  return HasDrive(dos) ? dos[0] : 0;
}

// A drive without an entry of its own falls back to its root. Drive 0 has to be caught before the
// subtraction, or it would index in front of roots_.
std::string BatchFolders::FolderOfDrive(char drive) const {
  const auto found = folders_.find(drive);
  if (found != folders_.end()) return found->second;
  return drive == 0 ? start_ : roots_[drive - 'A'];
}

std::string BatchFolders::NotMapped(char drive) const {
  const std::string name = std::string(1, drive) + ":";
  if (files_.drive_config().empty()) {
    return "drive " + name + " is not mapped, and no DRIVES.CFG was found in " + start_;
  }
  return "drive " + name + " is not mapped in " + files_.drive_config();
}

std::string BatchFolders::ChangeDrive(std::string_view drive) {
  const char letter = Upper(drive[0]);
  if (roots_[letter - 'A'].empty()) return NotMapped(letter);
  drive_ = letter;
  current_ = FolderOfDrive(letter);
  return {};
}

std::string BatchFolders::ChangeDir(std::string_view path) {
  const char drive = HasDrive(path) ? Upper(path[0]) : drive_;
  if (drive != 0 && FolderOfDrive(drive).empty()) return NotMapped(drive);
  // Resolved from the folder of the drive it names: a relative path, and
  // "\" for that drive's root, as DOS reads them.
  DosFiles from(FolderOfDrive(drive));
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (!roots_[letter - 'A'].empty()) from.MapDrive(letter, roots_[letter - 'A']);
  }
  std::string host;
  const int error = from.ToHost(path, &host);
  if (error == dos::kDeviceUnavailable) return NotMapped(drive);
  if (error != dos::kOk) return "no such folder";
  if (!IsFolder(host)) return "no such folder (Linux path " + host + ")";
  // With C: current, CD D:\FILES changes only the entry for D:, so programs keep running in the C:
  // folder until a later D: picks that entry up.
  folders_[drive] = host;
  if (drive == drive_) current_ = host;
  return {};
}

std::string BatchFolders::Show(std::string_view drive, std::string* shown) const {
  if (drive.empty()) {
    *shown = files_.ToDos(current_);
    return {};
  }
  const char letter = Upper(drive[0]);
  const std::string folder = FolderOfDrive(letter);
  if (folder.empty()) return NotMapped(letter);
  *shown = files_.ToDos(folder);
  return {};
}

}  // namespace kalvo
