/*
 * Starts the program: a request for help or the version is answered first, and otherwise the
 * generator runs on the real platform. main holds no logic of its own; the platform and the
 * command tail reach RunKalvo30 through the lambda, and the returned value becomes the exit
 * status.
 */
#include "generator/generator.h"
#include "platform/program_help.h"
#include "platform/run_main.h"

namespace {

// Adjacent literals join into one string, so each source line has to carry its own \n.
constexpr std::string_view kHelp =
    "Usage: kalvo30 CONFnnnn.CFG[/B][/M][/T][/F]\n"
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
    "Only a command line that is exactly --help or --version is answered here.\n"
    "Esc or Ctrl-C stops the run and leaves the menu and the file as they were.\n"
    "\n"
    "Reads:  CONFnnnn.CFG, the DIR files it names, CONFnnnn.COL or KALVO.COL,\n"
    "        DRIVES.CFG (drive letters to Linux folders) in the current folder\n"
    "Writes: CONFnnnn.CFG (through NEWCFG), the menu (through menu path.NEW),\n"
    "        header path KLVcccc.ddd, DBKPcccc.ddd with /B\n"
    "\n"
    "Exit status: 0 the run ended normally; 1 an error ended it or an error was\n"
    "shown (a file error is explained on standard error), or the piped input\n"
    "ended; 2 Esc or Ctrl-C stopped it.\n"
    "See kalvo30(1) and kalvo(5).\n";

}  // namespace

int main(int argc, char** argv) {
  // The test asks whether there is an answer, not what it is, so a status of 0 also returns here.
  if (auto status = kalvo::AnswerHelpOrVersion(argc, argv, "kalvo30", kHelp)) return *status;
  return kalvo::RunWithRealPlatform(
      argc, argv, [](kalvo::Platform& platform, const std::string& tail) {
        // The thread count is worked out only when the callback runs, so an answered help request
        // never gets this far.
        return kalvo::RunKalvo30(platform, tail, kalvo::MachineScanThreads());
      });
}
