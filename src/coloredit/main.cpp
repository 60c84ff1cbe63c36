/*
 * Starts the colour editor as a program. The command line is checked against a fixed set of rules
 * first, and a request for help or a refused argument ends the run there with its own status.
 * Otherwise the editor runs on the real platform, and its result becomes the exit status.
 */
#include "coloredit/colour_editor.h"
#include "platform/program_help.h"
#include "platform/run_main.h"

namespace {

// The keys named here are those HandleKey tests, and status 1 for a shown error comes from
// ColourEditor::Run, so a change there needs one here too.
constexpr std::string_view kHelp =
    "Usage: kvcolors\n"
    "A full-screen editor of the colours of a conference's DIR menu and header\n"
    "files, shown on a live sample menu, saved as a conference colour file.\n"
    "\n"
    "It takes no arguments: --help (or -h) and --version are answered, any other\n"
    "argument is refused. It works in the current folder, on a terminal that\n"
    "can show its screen. Keys: F1/F2 foreground, F3/F4 background, Tab and\n"
    "Shift-Tab the element, F7 box characters, F8 clear screen, F9 load, F10\n"
    "save, Alt-H help, Alt-L list the colour files, Alt-R built-in colours, Esc\n"
    "leave. Headless, the bytes of standard input are the keys.\n"
    "\n"
    "Reads:  CONFnnnn.COL, KALVO.COL, DRIVES.CFG\n"
    "Writes: CONFnnnn.COL or KALVO.COL (F10)\n"
    "\n"
    "Exit status: 0 the editor was left normally; 1 an error was shown (a file\n"
    "error is explained on standard error), the piped input ended, or the\n"
    "terminal cannot show the screen (TERM=dumb or not set); 2 the command line\n"
    "was refused (nothing read or written); 130 Ctrl-C.\n"
    "See kvcolors(1) and kalvo(5).\n";

constexpr kalvo::CommandLineRules kRules{
    .program = "kvcolors", .help = kHelp, .takes_arguments = false};

}  // namespace

int main(int argc, char** argv) {
  if (auto status = kalvo::AnswerCommandLine(argc, argv, kRules)) return *status;
  return kalvo::RunWithRealPlatform(
      argc, argv,
      [](kalvo::Platform& platform, const std::string&) { return kalvo::RunKvcolors(platform); },
      {.dialog = true});
}
