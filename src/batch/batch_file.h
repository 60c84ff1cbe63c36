// Reading a batch file: CP437 text with CR LF line ends (LF alone is taken
// too), ended by the end of the file or by a Ctrl-Z, as DOS ended it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kalvo {

struct BatchFile {
  /// The Linux path the file was read from.
  std::string path;
  /// Its folder, where the programs it calls run.
  std::string folder;
  /// Its lines, line ends removed.
  std::vector<std::string> lines;
};

/// The entry of host folder `folder` whose name equals `name` but for
/// case, or empty when there is none.
std::string NameInAnyCase(const std::string& folder, const std::string& name);

/// The lines of text `bytes`, line ends removed.
std::vector<std::string> SplitBatchLines(const std::string& bytes);

/// Reads the batch file `path`: as given when it exists, else the name in
/// its folder that differs from it in case only (a DOS name, "heads.bat"
/// for "HEADS.BAT"). Fails with a message in `error`.
std::optional<BatchFile> ReadBatchFile(const std::string& path, std::string* error);

}  // namespace kalvo
