// kvbatch's own command line: options in the Linux form, then the batch
// file. --help, --version and unknown options are answered by the suite's
// one rule (platform/program_help.h) before this reads the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/program_help.h"

namespace kalvo {

struct BatchCommandLine {
  bool ok = false;
  bool dry_run = false;
  bool quiet = false;
  std::string batch_file;
  /// Not ok: what is wrong, for UsageError.
  std::string error;
};

/// The rules AnswerCommandLine applies to kvbatch's arguments.
const CommandLineRules& BatchCommandLineRules();

/// Reads arguments that AnswerCommandLine let through: the options, and
/// exactly one batch file ("--" ends the options).
BatchCommandLine ParseBatchCommandLine(const std::vector<std::string>& args);

/// The text --help prints.
std::string_view BatchHelpText();

}  // namespace kalvo
