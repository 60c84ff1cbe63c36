// Why a path typed into a dialog was refused, in the sysop's words: the
// dialog shows only "ERROR! PATH DOES NOT EXIST!" or "FILE DOES NOT
// EXIST", which names neither the drive nor the folder that is wrong.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"

namespace kalvo {

/// What the dialog needs the path to name.
enum class PathWanted { kFolder, kFile };

/// The reason `dos_path` does not name what `wanted` says: a drive that
/// DRIVES.CFG does not map (with the Linux path of DRIVES.CFG, or the
/// folder where none was found), the first folder of it that is missing
/// (its Linux path), a file where a folder is needed or the reverse.
/// When all of it is there, the reason is `open_error`'s (the error of
/// opening the file).
std::string PathReason(DosFiles& files, std::string_view dos_path, PathWanted wanted,
                       int open_error = dos::kOk);

}  // namespace kalvo
