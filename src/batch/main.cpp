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
  const kalvo::CommandLineRules& rules = kalvo::BatchCommandLineRules();
  if (auto status = kalvo::AnswerCommandLine(argc, argv, rules)) return *status;
  const kalvo::BatchCommandLine command =
      kalvo::ParseBatchCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!command.ok) {
    std::cerr << kalvo::UsageError(rules, command.error);
    return 2;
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
  options.quiet = command.quiet;
  options.terminal = isatty(STDOUT_FILENO) == 1;
  const bool keyboard = isatty(STDIN_FILENO) == 1;
  // PAUSE waits only for a person at a terminal, who sees its prompt.
  if (options.terminal && keyboard) {
    options.wait_for_key = [] { return kalvo::WaitForKey(STDIN_FILENO); };
  }
  // A quiet program cannot show what it asks, so it must not read keys
  // from the terminal: it would wait for answers nobody sees it wants.
  options.programs_read_nothing = command.quiet && keyboard;
  kalvo::BatchRun run(kalvo::ProgramDir(), command.batch_file, std::cout, std::cerr, options);
  return run.Run(*file);
}
