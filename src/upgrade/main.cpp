#include <iostream>

#include "platform/program_help.h"
#include "platform/run_main.h"
#include "upgrade/upgrade.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: klvupd3 [--dry-run]\n"
    "Upgrades a version-2 Kalvo installation to version 3 in four steps, each\n"
    "explained and asked Y or N first: 1. the configuration files CONFccc.CFG\n"
    "become CONF0ccc.CFG; 2. the batch file HEADS.BAT is converted; 3. kvinclud\n"
    "(installed beside klvupd3) is run, then the header files KLVccc.ddd are\n"
    "renamed KLV0ccc.ddd; 4. the colour files CONFccc.COL become CONF0ccc.COL.\n"
    "\n"
    "  --dry-run  ask and read as usual, change nothing, and print one line per\n"
    "             change the upgrade would make and a count line\n"
    "\n"
    "Its one option is --dry-run: --help (or -h) and --version are answered,\n"
    "any other argument is refused. Start it in the folder of the version-2\n"
    "configuration files, on a terminal that can show its screen. Headless,\n"
    "the bytes of standard input are the answers, in order, kvinclud's\n"
    "included, and every line is printed as it is written.\n"
    "\n"
    "A dry run reads what each step reads, writes, renames and deletes nothing,\n"
    "and starts kvinclud with --dry-run. Headless it prints only its lines, each\n"
    "as it is found (kvinclud's among them); on a terminal the screens ask as\n"
    "usual and the lines follow when it ends. kvinclud's lines name the\n"
    "configuration files as they stand: those step 1 would write are not there.\n"
    "\n"
    "Reads:  CONFccc.CFG, HEADS.BAT (or the batch file named), DRIVES.CFG\n"
    "Writes: CONF0ccc.CFG, HEADS.BAT (through HEADS.NEW); renames KLVccc.ddd\n"
    "        and CONFccc.COL; kvinclud writes the DIR files and DBKPcccc.ddd\n"
    "\n"
    "Exit status: 0 every chosen step completed; 1 a step failed (kvinclud\n"
    "ending with status 1 included), the program was aborted, the piped input\n"
    "ended, or the terminal cannot show the screen (TERM=dumb or not set); 2\n"
    "the command line was refused (nothing read or written); 130 Ctrl-C. File\n"
    "errors are explained on standard error.\n"
    "See klvupd3(1) and kalvo(5).\n";

constexpr std::string_view kDryRun = "--dry-run";
constexpr kalvo::LinuxOption kOptions[] = {{.name = kDryRun}};
constexpr kalvo::CommandLineRules kRules{
    .program = "klvupd3", .help = kHelp, .options = kOptions, .takes_arguments = false};

}  // namespace

int main(int argc, char** argv) {
  if (auto status = kalvo::AnswerCommandLine(argc, argv, kRules)) return *status;
  // The rules leave only --dry-run (and blank arguments) to get here.
  bool dry_run = false;
  for (int i = 1; i < argc; ++i) dry_run = dry_run || argv[i] == kDryRun;
  kalvo::DryRunReport plan("klvupd3");
  // Headless the run prints its plan as it goes, so kvinclud's lines stand
  // in their place; on a terminal the lines wait until the screen has been
  // handed back.
  bool printed_as_found = false;
  bool ended = false;
  // Without a terminal, every line of a real run is reported as it is
  // ended: each step clears the window, and a scripted upgrade must keep
  // what every step said, failures included. A dry run's report is its
  // plan instead.
  const int status = kalvo::RunWithRealPlatform(
      argc, argv,
      [&](kalvo::Platform& platform, const std::string&) {
        printed_as_found = platform.report != nullptr;
        const int run_status = kalvo::RunKlvupd3(platform, dry_run ? &plan : nullptr);
        ended = true;
        return run_status;
      },
      kalvo::RunOptions{.stream_lines = !dry_run, .dialog = true});
  if (dry_run && ended && !printed_as_found) {
    plan.Print(std::cout);
    std::cout << plan.CountLine() << std::flush;
  }
  return status;
}
