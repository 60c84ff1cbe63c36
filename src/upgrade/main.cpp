#include "platform/program_help.h"
#include "platform/run_main.h"
#include "upgrade/upgrade.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: klvupd3\n"
    "Upgrades a version-2 Kalvo installation to version 3 in four steps, each\n"
    "explained and asked Y or N first: 1. the configuration files CONFccc.CFG\n"
    "become CONF0ccc.CFG; 2. the batch file HEADS.BAT is converted; 3. kvinclud\n"
    "(installed beside klvupd3) is run, then the header files KLVccc.ddd are\n"
    "renamed KLV0ccc.ddd; 4. the colour files CONFccc.COL become CONF0ccc.COL.\n"
    "\n"
    "It takes no arguments: --help (or -h) and --version are answered, any other\n"
    "argument is refused. Start it in the folder of the version-2 configuration\n"
    "files, on a terminal that can show its screen. Headless, the bytes of\n"
    "standard input are the answers, in order, kvinclud's included, and every\n"
    "line is printed as it is written.\n"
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

constexpr kalvo::CommandLineRules kRules{
    .program = "klvupd3", .help = kHelp, .takes_arguments = false};

}  // namespace

int main(int argc, char** argv) {
  if (auto status = kalvo::AnswerCommandLine(argc, argv, kRules)) return *status;
  // Without a terminal, every line is reported as it is ended: each step
  // clears the window, and a scripted upgrade must keep what every step
  // said, failures included.
  return kalvo::RunWithRealPlatform(
      argc, argv,
      [](kalvo::Platform& platform, const std::string&) { return kalvo::RunKlvupd3(platform); },
      kalvo::RunOptions{.stream_lines = true, .dialog = true});
}
