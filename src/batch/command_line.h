// kvbatch's own command line: options in the Linux form, then the batch
// file.
#pragma once

#include <string>
#include <vector>

namespace kalvo {

struct BatchCommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  bool dry_run = false;
  std::string batch_file;
  /// kUsageError: what is wrong.
  std::string error;
};

BatchCommandLine ParseBatchCommandLine(const std::vector<std::string>& args);

/// The text --help prints.
std::string BatchHelpText();

}  // namespace kalvo
