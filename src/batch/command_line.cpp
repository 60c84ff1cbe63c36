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
         "current folder, at first the folder of FILE, with the rest of the line as\n"
         "its command line. A drive change (C:) and CD or CHDIR move the current\n"
         "folder through the DRIVES.CFG of FILE's folder, each drive keeping its own\n"
         "folder as on DOS; CD alone shows it. @ECHO OFF, ECHO, CLS, REM, PAUSE,\n"
         "labels (:NAME), :: comments, blank lines and @ prefixes are understood;\n"
         "PAUSE waits for a key only at a terminal. Any other line is reported with\n"
         "its number and skipped. One line per program tells its exit status;\n"
         "without a terminal each program's final screen is printed as text, in\n"
         "order, so a cron job mails one readable report.\n"
         "\n"
         "A stop asked for in a program ends the batch after it: no later line runs,\n"
         "and kvbatch says after which line it stopped. It tells a stop from a\n"
         "failure by the program's exit status: 130 (Ctrl-C) from any program, or 2\n"
         "from kalvo30 (its Esc, or Ctrl-C, which it takes for Esc). Any other\n"
         "status is a failure, and the run goes on. Ctrl-C at PAUSE, and Ctrl-C,\n"
         "SIGTERM or SIGHUP sent to kvbatch, stop it too.\n"
         "\n"
         "Options:\n"
         "  -n, --dry-run  list what would run, and the lines that would be skipped\n"
         "  -h, --help     show this help and exit\n"
         "      --version  show the version and exit\n"
         "\n"
         "Files: FILE is CP437 text with CR LF (or LF) line ends; the programs read\n"
         "their files (DRIVES.CFG among them) from the folder they run in: after a\n"
         "CD to another folder, give it a DRIVES.CFG too.\n"
         "\n"
         "Exit status: the highest exit status of the programs run; 127 when a\n"
         "program is not installed, 126 when it cannot be started; at least 1 when\n"
         "a line was skipped or FILE cannot be read; 130 after a stop in a program\n"
         "or at PAUSE; 128 + the signal when a signal stopped kvbatch (143 for\n"
         "SIGTERM). --dry-run: 0, or 1 when a line would be skipped or a program is\n"
         "not installed.\n"
         "See kvbatch(1).\n";
}

}  // namespace kalvo
