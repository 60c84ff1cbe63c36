/*
 * Turns an error number into a fixed text through one switch, keeping no state;
 * Inserter::ShowError prints the text below the line with the number.
 */
#include "inserter/error_text.h"

#include "platform/dos/dos_error.h"

namespace kalvo {

// The view refers to a string literal, so it stays valid after the return and needs no copy.
std::string_view ErrorText(int error) {
  switch (error) {
    case dos::kInternalError:
      return "       Internal error         ";
    case dos::kFileAlreadyOpen:
      return "      File already open       ";
    case dos::kFileExists:
      return "     File already exists      ";
    case dos::kDiskFull:
      return "         Disk Full            ";
    case dos::kBadFileName:
      return "        Bad Filename          ";
    case dos::kTooManyFiles:
      return "     Too Many Files Open      ";
    case dos::kDeviceUnavailable:
      return "      Device unavailable      ";
    case dos::kPermissionDenied:
      return "  Permission denied (SHARE)   ";
    case dos::kDiskNotReady:
      return "        Disk not ready        ";
    case dos::kDiskMediaError:
      return "       Disk-media error       ";
    case dos::kRenameAcrossDisks:
      return "      Rename across disks     ";
    case dos::kPathNotFound:
      return "       Path Not Found         ";
    default:
      // Numbers without a case, such as dos::kInputPastEnd, end here; the number ShowError prints
      // still tells them apart.
      return "       UnDefined Error        ";
  }
}

}  // namespace kalvo
