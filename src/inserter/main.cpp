#include "inserter/inserter.h"
#include "platform/program_help.h"
#include "platform/run_main.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: kvinclud\n"
    "Puts the filespec line of its DIR header file (%header pathKLVcccc.ddd) at\n"
    "the top of every DIR file of the chosen conferences: the lines above the\n"
    "first file entry are replaced by it, and the old file is kept as\n"
    "DBKPcccc.ddd beside it.\n"
    "\n"
    "It takes no arguments: --help (or -h) and --version are answered, any other\n"
    "argument is refused. On a terminal that can show its screen, it asks for\n"
    "the conferences: numbers separated by commas, 0 the main board, 9999\n"
    "all. Headless, the bytes of standard input are the keys, and it prints one\n"
    "line per directory and a summary:\n"
    "  printf ' 9999\\r' | kvinclud\n"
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

constexpr kalvo::CommandLineRules kRules{
    .program = "kvinclud", .help = kHelp, .takes_arguments = false};

}  // namespace

int main(int argc, char** argv) {
  if (auto status = kalvo::AnswerCommandLine(argc, argv, kRules)) return *status;
  return kalvo::RunWithRealPlatform(
      argc, argv,
      [](kalvo::Platform& platform, const std::string&) { return kalvo::RunKvinclud(platform); },
      {.dialog = true});
}
