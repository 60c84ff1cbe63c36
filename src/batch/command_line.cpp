/*
 * Turns the arguments of kvbatch into a batch file name and two switches, and holds the help text
 * and option table that describe them. Parsing goes through the arguments once, sorting each into
 * a switch or the list of files, and judges the number of files only at the end, so options may
 * stand before or after the file name. The parser does not consult the option table.
 */
#include "batch/command_line.h"

namespace kalvo {

namespace {

// Adjacent literals join into one string, so each line needs its own \n. The exit statuses told
// here are produced elsewhere, in BatchRun among others, and the text has to change with them: 143
// for SIGTERM is 128 + 15.
constexpr std::string_view kHelp =
    "Usage: kvbatch [--quiet] [--dry-run] FILE\n"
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
    "  -q, --quiet    print nothing when every program ended with status 0 and\n"
    "                 wrote nothing to standard error, and no line was skipped;\n"
    "                 otherwise only the output, standard error and status line\n"
    "                 of each program that failed or warned, kvbatch's own\n"
    "                 warnings and the summary. The programs run headless, their\n"
    "                 output held in a temporary file until they end; at a\n"
    "                 terminal their standard input is /dev/null, and CLS and\n"
    "                 PAUSE do nothing\n"
    "      --dry-run  start kalvo30, kvinclud and klvupd3 with --dry-run first on\n"
    "                 their command line, so they say what they would change and\n"
    "                 change nothing; any other program is not run, one line\n"
    "                 says what would run. CLS and PAUSE do nothing\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Files: FILE is CP437 text with CR LF (or LF) line ends; the programs read\n"
    "their files (DRIVES.CFG among them) from the folder they run in: after a\n"
    "CD to another folder, give it a DRIVES.CFG too.\n"
    "\n"
    "Exit status: the highest exit status of the programs run; 127 when a\n"
    "program is not installed, 126 when it cannot be started; at least 1 when\n"
    "a line was skipped or FILE cannot be read; 2 for a wrong command line;\n"
    "130 after a stop in a program or at PAUSE; 128 + the signal when a signal\n"
    "stopped kvbatch (143 for SIGTERM). --quiet gives the same statuses; so\n"
    "does --dry-run, from the programs' dry runs (a program not run counts 0).\n"
    "See kvbatch(1).\n";

// A new option needs an entry here, a branch in ParseBatchCommandLine and a line in kHelp.
constexpr LinuxOption kOptions[] = {
    {.name = "--quiet"}, {.name = "-q"}, {.name = "--dry-run"}, {.name = "--"}};

constexpr CommandLineRules kRules{.program = "kvbatch", .help = kHelp, .options = kOptions};

}  // namespace

// The rules are a constant with static storage, so the reference stays valid for the whole run.
const CommandLineRules& BatchCommandLineRules() { return kRules; }

BatchCommandLine ParseBatchCommandLine(const std::vector<std::string>& args) {
  BatchCommandLine result;
  // Once this is set, every later argument is a file name, whatever it looks like: "-q --
  // --dry-run" gives a quiet run of a file called --dry-run, not a dry run.
  bool options_end = false;
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && arg == "--dry-run") {
      result.dry_run = true;
    } else if (!options_end && (arg == "--quiet" || arg == "-q")) {
      result.quiet = true;
    } else {
      // A word that begins with a dash but matches no branch above lands here too, as does a
      // second "--".
      files.push_back(arg);
    }
  }
  // Exactly one file is accepted. With none or several, ok and batch_file are not assigned here,
  // while switches already seen stay set, and error holds the message to show.
  if (files.size() != 1) {
    result.error = files.empty() ? "no batch file given" : "only one batch file can be given";
    return result;
  }
  result.ok = true;
  result.batch_file = files.front();
  return result;
}

std::string_view BatchHelpText() { return kHelp; }

}  // namespace kalvo
