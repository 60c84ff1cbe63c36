/*
 * Turns the Linux command line into one generator run. AnswerCommandLine sees the whole line first
 * and may end the program with its own status. Otherwise main takes out --dry-run and hands the
 * remaining words to RunWithRealPlatform, whose callback starts RunKalvo30. The dry-run flag
 * travels two ways: into the run itself and into the platform settings as no_screen.
 */
#include <string_view>
#include <vector>

#include "generator/generator.h"
#include "platform/program_help.h"
#include "platform/run_main.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: kalvo30 [--dry-run] CONFnnnn.CFG[/B][/M][/T][/F]\n"
    "Generates the DIR menu and the DIR header files of one PCBoard conference\n"
    "from its configuration file, and renews the file's stamps and counts.\n"
    "\n"
    "The command line is read as DOS read it: the configuration file, then the\n"
    "options, with or without blanks, in any case:\n"
    "  /B  back up each DIR file first, as DBKPcccc.ddd in the current folder\n"
    "  /M  write the menu only, no DIR header files\n"
    "  /T  test: the new menu stays in the menu path + \".NEW\"; header files and\n"
    "      the configuration file are written as usual\n"
    "  /F  count every directory again, whatever its stamp\n"
    "  --dry-run  (before the DOS command line) read everything the run reads\n"
    "      and change nothing: no file is written, renamed or backed up, no\n"
    "      screen is drawn. Standard output gets one line per file the run\n"
    "      would create or replace and per directory it would count again,\n"
    "      then a count line; the errors it would meet are explained on\n"
    "      standard error and give the status it would give. A locked file is\n"
    "      not waited for: the dry run ends as a run ends on a file that\n"
    "      stays locked.\n"
    "--help (or -h) and --version anywhere on the line are answered here; any\n"
    "other argument that begins with \"--\", or \"-\" and a letter, is refused.\n"
    "Esc or Ctrl-C stops the run and leaves the menu and the file as they were.\n"
    "\n"
    "Reads:  CONFnnnn.CFG, the DIR files it names, CONFnnnn.COL or KALVO.COL,\n"
    "        DRIVES.CFG (drive letters to Linux folders) in the current folder\n"
    "Writes: CONFnnnn.CFG (through NEWCFG), the menu (through menu path.NEW),\n"
    "        header path KLVcccc.ddd, DBKPcccc.ddd with /B; a file that would\n"
    "        get its own bytes again is left as it is\n"
    "\n"
    "Exit status: 0 the run ended normally; 1 an error ended it or an error was\n"
    "shown (a file error is explained on standard error; a missing command\n"
    "line, with the usage), or the piped input ended; 2 Esc or Ctrl-C stopped\n"
    "it, or an unknown option was refused (nothing read or written).\n"
    "See kalvo30(1) and kalvo(5).\n";

// The name is spelled again in main, where the option is taken out. Both must change together, or
// an accepted option would stay among the words of the DOS command tail.
constexpr kalvo::LinuxOption kOptions[] = {{.name = "--dry-run"}};
constexpr kalvo::CommandLineRules kRules{.program = "kalvo30", .help = kHelp, .options = kOptions};

/// Whether the DOS command tail is blank: the screen then says that the
/// command line is missing.
bool Blank(int argc, char** argv) {
  // Starts at 1 to pass over the program name. With no arguments, or with empty ones, the answer
  // is true; a tab counts as text, since the test is for spaces alone.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]).find_first_not_of(' ') != std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (auto status = kalvo::AnswerCommandLine(argc, argv, kRules)) return *status;
  // The option is taken out; the rest is the DOS command line it always was.
  bool dry_run = false;
  // Slot 0 is filled even when argc is 0, because Blank skips it as the program name. The pointers
  // are borrowed from argv, not copied.
  std::vector<char*> rest = {argc > 0 ? argv[0] : nullptr};
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--dry-run") {
      dry_run = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  // Counted before the null is added, as argc leaves out argv's terminator: "kalvo30 --dry-run
  // CONF0001.CFG/M" gives 2.
  const int rest_count = static_cast<int>(rest.size());
  rest.push_back(nullptr);
  // Blank gets the filtered words, so "kalvo30 --dry-run" alone still counts as a missing
  // configuration file.
  return kalvo::RunWithRealPlatform(
      rest_count, rest.data(),
      [dry_run](kalvo::Platform& platform, const std::string& tail) {
        return kalvo::RunKalvo30(platform, tail, kalvo::MachineScanThreads(), dry_run);
      },
      {.no_screen = dry_run,
       .usage_error = Blank(rest_count, rest.data())
                          ? kalvo::UsageError(kRules, "no configuration file named")
                          : ""});
}
