// kvview FILE...: shows DIR menus and header files as a caller sees them;
// kvview --html FILE... makes a web page of them.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>

#include "platform/dos/dos_files.h"
#include "platform/program_help.h"
#include "platform/run_main.h"
#include "viewer/view_files.h"
#include "viewer/view_options.h"
#include "viewer/view_page.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: kvview FILE...\n"
    "       kvview --html [-o PAGE] [--title TEXT] [--] FILE...\n"
    "Shows DIR menus and DIR header files with their @X colour codes as a caller\n"
    "sees them; into a pipe or a file as plain text. With --html it makes one\n"
    "web page of them (-o PAGE, else standard output; --title TEXT or\n"
    "--title=TEXT its title).\n"
    "\n"
    "A name is taken as given when it exists, else as a DOS path (C:\\PCB\\DIR1)\n"
    "through DRIVES.CFG in the current folder, in any case. -h, --help and\n"
    "--version are answered anywhere on the line; any other argument that\n"
    "begins with \"--\", or \"-\" and a letter, is refused, but after -- every\n"
    "argument is a file name.\n"
    "\n"
    "Reads:  the files named (CP437 text), DRIVES.CFG\n"
    "Writes: standard output, or PAGE\n"
    "\n"
    "Exit status: 0 every file was shown; 1 a file could not be shown (the\n"
    "others still are), the page could not be written, or DRIVES.CFG is\n"
    "malformed; 2 no file was named, or the command line was refused (an\n"
    "unknown option, an option without its value).\n"
    "See kvview(1).\n";

constexpr kalvo::LinuxOption kOptions[] = {{.name = "--html"},
                                           {.name = "-o", .takes_next = true},
                                           {.name = "--title", .takes_next = true},
                                           {.name = "--title="},
                                           {.name = "--"}};
constexpr kalvo::CommandLineRules kRules{.program = "kvview", .help = kHelp, .options = kOptions};

}  // namespace

int main(int argc, char** argv) {
  if (auto status = kalvo::AnswerCommandLine(argc, argv, kRules)) return *status;
  std::ios::sync_with_stdio(false);
  // Output into a pipe nobody reads any more ("kvview big | head") is a
  // failed write, reported once, not an end by the broken-pipe signal.
  std::signal(SIGPIPE, SIG_IGN);
  const kalvo::ViewOptions options =
      kalvo::ParseViewArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.error.empty()) {
    std::cerr << kalvo::UsageError(kRules, options.error);
    return 2;
  }
  // Names are found as by every program of the suite: through the drives
  // of DRIVES.CFG in the current folder, without regard to case.
  kalvo::DosFiles files(kalvo::CurrentHostDir());
  if (!files.LoadDriveConfig()) {
    std::fprintf(stderr, "kvview: %s\n", files.error().c_str());
    return 1;
  }
  if (options.html) return kalvo::ViewPage(files, options, std::cout, std::cerr);
  kalvo::RenderMode mode =
      isatty(STDOUT_FILENO) ? kalvo::RenderMode::kColour : kalvo::RenderMode::kPlain;
  return kalvo::ViewFiles(files, options.files, mode, std::cout, std::cerr);
}
