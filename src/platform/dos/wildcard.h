// DOS 8.3 file names and the wildcard matching of a directory search.
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

/// True for a name DOS could hold in a directory entry: a base of 1 to 8
/// characters and an optional extension of 1 to 3 after one dot, with no
/// character that DOS refuses in names. Letters of either case count.
bool IsDosName83(std::string_view name);

/// DOS wildcard matching of an 8.3 `name` against `pattern` (one path
/// component such as "CONF????.CFG"): both are laid out as 8 + 3 blank-padded
/// characters; "?" matches any character or the padding (so it matches
/// nothing at the end of its part), "*" fills the rest of its part with "?".
/// Letters match without regard to case. A pattern without a dot matches
/// only names without an extension.
bool MatchDosWildcard(std::string_view pattern, std::string_view name);

/// ASCII upper case, the only case DOS folds in file names.
std::string DosUpper(std::string_view text);

/// Case-insensitive equality of two file names.
bool DosNamesEqual(std::string_view a, std::string_view b);

}  // namespace kalvo
