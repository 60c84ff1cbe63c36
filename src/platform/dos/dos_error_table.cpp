// Every DOS error number in one table: the text the screens show for it
// and the reason the explanations on standard error give, so the two
// never drift apart.
#include <algorithm>

#include "platform/dos/dos_error.h"

namespace kalvo::dos {
namespace {

// Holds the fixed table of error rows and the look-ups over it. A number goes through FindError to
// its row, and Reason turns that row into text, with a numbered fallback when there is none. The
// rows are constants with static storage, so the span, pointers and string views handed out stay
// valid for the whole run and need no lock.
constexpr ErrorInfo kErrors[] = {
    {kInvalidArgument, "", "invalid argument: a line or value the program cannot use"},
    {kOutOfMemory, "", "out of memory: a line or a file too large to hold"},
    {kInternalError, "       Internal error         ",
     "internal error: the system gave an error that has no DOS number"},
    {kBadFileNumber, "", "bad file number: a file used when it was not open (internal error)"},
    {kFileNotFound, "", "file not found"},
    {kBadFileMode, "",
     "bad file mode: a file used in a way it was not opened for (internal error)"},
    {kFileAlreadyOpen, "      File already open       ",
     "the file is already open in this program"},
    {kDeviceIoError, "", "input/output error of the disk"},
    {kFileExists, "     File already exists      ", "the file already exists"},
    {kDiskFull, "         Disk Full            ", "disk full"},
    {kInputPastEnd, "", "the file ends before the program expected: it is empty or cut short"},
    {kBadFileName, "        Bad Filename          ", "not a valid DOS file name"},
    {kTooManyFiles, "     Too Many Files Open      ", "too many files open"},
    {kDeviceUnavailable, "      Device unavailable      ", "drive letter not mapped"},
    {kPermissionDenied, "  Permission denied (SHARE)   ", "locked by another process"},
    {kDiskNotReady, "        Disk not ready        ",
     "disk not ready: the disk or the network file system is not reachable"},
    {kDiskMediaError, "       Disk-media error       ",
     "disk-media error: a damaged part of the disk; check it"},
    {kRenameAcrossDisks, "      Rename across disks     ",
     "the new name lies on another file system"},
    {kPathFileAccessError, "", "permission denied"},
    {kPathNotFound, "       Path Not Found         ", "folder not found"},
};

}  // namespace

// The span takes its length from the array, so a row added to the table shows up here with no
// count to update.
std::span<const ErrorInfo> Errors() { return kErrors; }

const ErrorInfo* FindError(int error) {
  // A linear search: it doesn't rely on the ascending order, and if a number stood in two rows the
  // first would win.
  const auto* found = std::find_if(std::begin(kErrors), std::end(kErrors),
                                   [error](const ErrorInfo& e) { return e.number == error; });
  // The end pointer is one past the last row and must not be read, so it becomes nullptr for
  // callers to test.
  return found == std::end(kErrors) ? nullptr : found;
}

std::string Reason(int error) {
  if (const ErrorInfo* info = FindError(error)) return std::string(info->reason);
  // Reached for kOk too, which has no row: 61 gives "disk full", but 0 gives "DOS error 0".
  return "DOS error " + std::to_string(error);
}

}  // namespace kalvo::dos
