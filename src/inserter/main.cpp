/*
 * Starts the filespec insertion from the command line and turns its result into the process exit
 * status. The command line is settled first, and only an accepted one reaches the platform, which
 * calls back into the run. For a dry run, the plan lives out here in main, so it outlasts the
 * platform's screen. The callback leaves two flags behind, and these decide whether the plan still
 * has to be printed afterwards.
 */
#include <iostream>

#include "inserter/inserter.h"
#include "platform/program_help.h"
#include "platform/run_main.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: kvinclud [--dry-run]\n"
    "Puts the filespec line of its DIR header file (%header pathKLVcccc.ddd) at\n"
    "the top of every DIR file of the chosen conferences: the lines above the\n"
    "first file entry are replaced by it, and the old file is kept as\n"
    "DBKPcccc.ddd beside it.\n"
    "\n"
    "  --dry-run  ask and read as usual, change nothing, and print one line per\n"
    "             change the run would make and a count line\n"
    "\n"
    "Its one option is --dry-run: --help (or -h) and --version are answered,\n"
    "any other argument is refused. On a terminal that can show its screen, it\n"
    "asks for the conferences: numbers separated by commas, 0 the main board,\n"
    "9999 all. Headless, the bytes of standard input are the keys, and it prints one\n"
    "line per directory and a summary:\n"
    "  printf ' 9999\\r' | kvinclud\n"
    "\n"
    "A dry run reads what the run reads (the DIR files under a lock given back\n"
    "at once) and writes no file, not even KALVO.INC or a backup. Headless it\n"
    "prints only its lines, each as it is found; on a terminal the screens ask\n"
    "as usual and the lines follow when it ends:\n"
    "  kvinclud: would rewrite C:\\PCB\\DIR1 (Linux path ...): filespec line added\n"
    "  kvinclud: dry run: 3 files would change; nothing was written\n"
    "A DIR file that is locked or cannot be read is reported as the run would\n"
    "meet it, and the exit status is the one the run would give.\n"
    "\n"
    "Reads:  CONFnnnn.CFG in the current folder, DRIVES.CFG\n"
    "Writes: KALVO.INC (the work list), each DIR file, DBKPcccc.ddd beside it\n"
    "\n"
    "Exit status: 0 every directory was done; 1 a directory was bypassed,\n"
    "nothing was selected, an error ended the run, the piped input ended, or\n"
    "the terminal cannot show the screen (TERM=dumb or not set); 2 the command\n"
    "line was refused (nothing read or written); 130 Ctrl-C. File errors are\n"
    "explained on standard error.\n"
    "See kvinclud(1) and kalvo(5).\n";

// Both the option table and the loop in main use this constant, so the option accepted and the
// option acted on cannot drift apart.
constexpr std::string_view kDryRun = "--dry-run";
constexpr kalvo::LinuxOption kOptions[] = {{.name = kDryRun}};
constexpr kalvo::CommandLineRules kRules{
    .program = "kvinclud", .help = kHelp, .options = kOptions, .takes_arguments = false};

}  // namespace

int main(int argc, char** argv) {
  // Help, version and refused arguments end here, before the platform is started.
  if (auto status = kalvo::AnswerCommandLine(argc, argv, kRules)) return *status;
  // The rules leave only --dry-run (and blank arguments) to get here.
  bool dry_run = false;
  // Starts at 1 to pass over the program name. The string_view operand makes this compare
  // characters, not pointers, and a repeated option changes nothing.
  for (int i = 1; i < argc; ++i) dry_run = dry_run || argv[i] == kDryRun;
  kalvo::DryRunReport plan("kvinclud");
  // Headless the run prints its plan as it goes; on a terminal the lines
  // wait until the screen has been handed back.
  bool printed_as_found = false;
  // Stays false when an exception such as the one for Ctrl-C leaves the run, because the
  // assignment after RunKvinclud is then skipped. A partial plan is thus not printed here with a
  // count that looks final.
  bool ended = false;
  const int status = kalvo::RunWithRealPlatform(argc, argv,
                                                [&](kalvo::Platform& platform, const std::string&) {
                                                  // Noted in here because the platform is only at hand
                                                  // inside the callback, while the answer is needed
                                                  // after it.
                                                  printed_as_found = platform.report != nullptr;
                                                  // The null pointer is what selects the real run:
                                                  // Inserter tests it wherever it would otherwise
                                                  // change a file.
                                                  const int run_status = kalvo::RunKvinclud(
                                                      platform, dry_run ? &plan : nullptr);
                                                  ended = true;
                                                  return run_status;
                                                },
                                                {.dialog = true});
  // With a report stream, ReportSummary has already written the count line, so printing here too
  // would give it twice. Without one, as on a terminal, this is the only place the plan comes out.
  if (dry_run && ended && !printed_as_found) {
    plan.Print(std::cout);
    std::cout << plan.CountLine() << std::flush;
  }
  return status;
}
