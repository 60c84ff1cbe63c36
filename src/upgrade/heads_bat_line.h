// The texts of step 2: a line of the batch file that runs the generator,
// in its version-3 form, and where the converted file is written.
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

/// The line in capitals; in a line that names "KALVO20", its first
/// "KALVO20" becomes "KALVO30" and the first "CONF" after it "CONF0"
/// (CONF012.CFG becomes CONF0012.CFG). Everything else stays in its place,
/// also the rest of a line without "CONF".
std::string ConvertBatchLine(std::string_view line);

/// The folder part of a DOS path: up to its last "\" or "/", or the drive
/// "X:" of a name without a folder; empty for a plain name.
std::string FolderOfPath(std::string_view path);

}  // namespace kalvo
