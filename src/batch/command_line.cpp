#include "batch/command_line.h"

namespace kalvo {

BatchCommandLine ParseBatchCommandLine(const std::vector<std::string>& args) {
  BatchCommandLine result;
  bool options_end = false;
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && (arg == "--help" || arg == "-h")) {
      result.action = BatchCommandLine::Action::kHelp;
      return result;
    } else if (!options_end && arg == "--version") {
      result.action = BatchCommandLine::Action::kVersion;
      return result;
    } else if (!options_end && (arg == "--dry-run" || arg == "-n")) {
      result.dry_run = true;
    } else if (!options_end && arg.size() > 1 && arg.front() == '-') {
      result.action = BatchCommandLine::Action::kUsageError;
      result.error = "unknown option " + arg;
      return result;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 1) {
    result.action = BatchCommandLine::Action::kUsageError;
    result.error = files.empty() ? "no batch file given" : "only one batch file can be given";
    return result;
  }
  result.batch_file = files.front();
  return result;
}

std::string BatchHelpText() {
  return "Usage: kvbatch [--dry-run] FILE\n"
         "Runs the DOS batch file FILE (such as HEADS.BAT, which kvconfig writes and\n"
         "klvupd3 converts) with the suite's programs installed beside kvbatch.\n"
         "\n"
         "Lines that call KALVO30, KVINCLUD, KLVLIST, KVCONFIG, KVCOLORS or KLVUPD3\n"
         "(with or without a path and .EXE, in any case) start that program in the\n"
         "folder of FILE, with the rest of the line as its command line. @ECHO OFF,\n"
         "ECHO, CLS, REM, blank lines and @ prefixes are understood; any other line\n"
         "is reported with its number and skipped. One line per program tells its\n"
         "exit status; without a terminal each program's final screen is printed\n"
         "as text, in order, so a cron job mails one readable report.\n"
         "\n"
         "Options:\n"
         "  -n, --dry-run  list what would run, and the lines that would be skipped\n"
         "  -h, --help     show this help and exit\n"
         "      --version  show the version and exit\n"
         "\n"
         "Files: FILE is CP437 text with CR LF (or LF) line ends; the programs read\n"
         "their files (DRIVES.CFG among them) from the folder of FILE.\n"
         "\n"
         "Exit status: the highest exit status of the programs run; 127 when a\n"
         "program is not installed, 126 when it cannot be started; at least 1 when\n"
         "a line was skipped or FILE cannot be read; 128 + the signal when Ctrl-C\n"
         "or a signal stopped the run. --dry-run: 0, or 1 when a line would be\n"
         "skipped or a program is not installed.\n"
         "See kvbatch(1).\n";
}

}  // namespace kalvo
