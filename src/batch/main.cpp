// kvbatch FILE: runs a DOS batch file of the suite (HEADS.BAT) on Linux.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "batch/batch_file.h"
#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "batch/pause_key.h"
#include "platform/commands/stop_signals.h"
#include "platform/program_help.h"
#include "platform/run_main.h"

int main(int argc, char** argv) {
  const kalvo::BatchCommandLine command =
      kalvo::ParseBatchCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (command.action) {
    case kalvo::BatchCommandLine::Action::kHelp:
      std::cout << kalvo::BatchHelpText();
      return 0;
    case kalvo::BatchCommandLine::Action::kVersion:
      std::cout << kalvo::VersionText("kvbatch");
      return 0;
    case kalvo::BatchCommandLine::Action::kUsageError:
      std::cerr << "kvbatch: " << command.error << "\nUsage: kvbatch [--dry-run] FILE\n";
      return 1;
    case kalvo::BatchCommandLine::Action::kRun:
      break;
  }

  std::string error;
  const auto file = kalvo::ReadBatchFile(command.batch_file, &error);
  if (!file) {
    std::cerr << "kvbatch: " << error << "\n";
    return 1;
  }
  kalvo::stop_signals::Install();
  kalvo::BatchOptions options;
  options.dry_run = command.dry_run;
  options.terminal = isatty(STDOUT_FILENO) == 1;
  // PAUSE waits only for a person at a terminal, who sees its prompt.
  if (options.terminal && isatty(STDIN_FILENO) == 1) {
    options.wait_for_key = [] { return kalvo::WaitForKey(STDIN_FILENO); };
  }
  kalvo::BatchRun run(kalvo::ProgramDir(), command.batch_file, std::cout, std::cerr, options);
  return run.Run(*file);
}
