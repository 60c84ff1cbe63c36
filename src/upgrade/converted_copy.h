// The one way both conversions write their new file: line by line from the
// old one, then on the disk before it may take any file's place.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"

namespace kalvo {

/// Writes every line left in `in` to `out` as `convert` gives it, then
/// commits and closes `out`. Returns the first DOS error number.
int WriteRestConverted(DosFile& in, DosFile& out, std::string (*convert)(std::string_view));

}  // namespace kalvo
