// The error numbers that every failed file operation reports, as a DOS
// program of this suite knows them.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kalvo::dos {

inline constexpr int kOk = 0;
inline constexpr int kInvalidArgument = 5;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kInternalError = 51;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kFileExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kPermissionDenied = 70;  ///< locked or share-denied by another program
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kRenameAcrossDisks = 74;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;

/// Maps a POSIX errno onto the numbers above. `parent_missing` tells
/// ENOENT on a missing directory (76) from a missing file (53); a path
/// that loops through symbolic links (ELOOP) is a missing file (53).
int FromErrno(int err, bool parent_missing = false);

/// For a host path that must be a folder: 0 when it is one; a folder that
/// loops through symbolic links as FromErrno maps the loop; anything else,
/// path not found (76).
int FolderError(const std::string& host_path);

/// One error number as the programs tell it: `screen_text`, the DOS
/// error text the inserter shows (blank-padded to its 30-column field, as
/// the screen prints it; empty for a number that has none there), and
/// `reason`, the sysop's words of the explanations on standard error.
struct ErrorInfo {
  int number;
  std::string_view screen_text;
  std::string_view reason;
};
/// The one table of every number above (kOk aside), in ascending order.
std::span<const ErrorInfo> Errors();
/// The entry of `error`; nullptr for a number the table does not hold.
const ErrorInfo* FindError(int error);

/// The reason of an error number in the sysop's words ("disk full"), for
/// the explanations on standard error; every number above has one.
std::string Reason(int error);

}  // namespace kalvo::dos
