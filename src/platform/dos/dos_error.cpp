#include "platform/dos/dos_error.h"

#include <sys/stat.h>

#include <cerrno>

namespace kalvo::dos {

int FromErrno(int err, bool parent_missing) {
  switch (err) {
    case 0:
      return kOk;
    case ENOENT:
      return parent_missing ? kPathNotFound : kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    // A name that a loop of symbolic links keeps out of reach is a file
    // that is not there: the programs treat it as missing (53), as DOS
    // would a name it cannot find, and not as an internal error.
    case ELOOP:
      return kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kPathFileAccessError;
    case EAGAIN:
    case EDEADLK:
    case ETXTBSY:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EIO:
      return kDeviceIoError;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case EEXIST:
    case ENOTEMPTY:
      return kFileExists;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return kBadFileName;
    case EXDEV:
      return kRenameAcrossDisks;
    case ENOMEM:
      return kOutOfMemory;
    case ENXIO:
    case ENODEV:
      return kDeviceUnavailable;
    case ENOMEDIUM:
    case EHOSTDOWN:
    case ESTALE:
      return kDiskNotReady;
    case EBADF:
      return kBadFileNumber;
    default:
      return kInternalError;
  }
}

int FolderError(const std::string& host_path) {
  struct stat st;
  if (::stat(host_path.c_str(), &st) != 0) return errno == ELOOP ? FromErrno(errno) : kPathNotFound;
  return S_ISDIR(st.st_mode) ? kOk : kPathNotFound;
}

}  // namespace kalvo::dos
