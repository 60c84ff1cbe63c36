// kvsite [--out=DIR] [--new-days=N] [--title=T] [CONFnnnn.CFG ...]: the
// board's file areas as a static web site and as JSON.
#include <cstdio>
#include <iostream>

#include "platform/dos/dos_files.h"
#include "platform/program_help.h"
#include "platform/run_main.h"
#include "site/site_run.h"

namespace {

// The exit statuses promised at the end of this text are what main returns: 2 for refused
// arguments, 1 when the drive configuration cannot be loaded, and otherwise whatever BuildSite
// returns. A change to either side has to be carried over to the other.
constexpr std::string_view kHelp =
    "Usage: kvsite [--out=DIR] [--new-days=N] [--title=TEXT] [CONFnnnn.CFG...]\n"
    "Makes the board's file areas a static web site in DIR (./site unless\n"
    "--out says): index.html with the conferences, a page per conference (its\n"
    "DIR menu as callers see it), pages of at most 1000 entries per directory\n"
    "(its header file, then its DIR file), new.html with the entries of the\n"
    "last N days (7 unless --new-days says), and files.json with every entry.\n"
    "Without names it reads every CONF????.CFG of the current folder.\n"
    "\n"
    "A page is written under a temporary name and renamed into place, and only\n"
    "when its contents change; pages of directories no longer on the board are\n"
    "removed. A run on an unchanged board writes nothing. DOS paths go through\n"
    "DRIVES.CFG in the current folder.\n"
    "\n"
    "Reads:  the configuration files, their DIR menus, header files and DIR\n"
    "        files, DRIVES.CFG\n"
    "Writes: DIR (only the site's own names, and .kvsite-state, .kvsite.lock)\n"
    "\n"
    "Exit status: 0 the site is up to date; 1 a file could not be read or\n"
    "written (the rest of the site is still made), or no configuration file\n"
    "was found; 2 the command line was refused.\n"
    "See kvsite(1) and kalvo(5) for files.json.\n";

constexpr kalvo::LinuxOption kOptions[] = {
    {.name = "--out="}, {.name = "--new-days="}, {.name = "--title="}, {.name = "--"}};
constexpr kalvo::CommandLineRules kRules{.program = "kvsite", .help = kHelp, .options = kOptions};

}  // namespace

// A status from AnswerCommandLine ends the run at once; without one the arguments are parsed and
// the site is built.
int main(int argc, char** argv) {
  if (auto status = kalvo::AnswerCommandLine(argc, argv, kRules)) return *status;
  // This has to come before the first use of the C++ streams. From here on they no longer share
  // buffers with stdio, so text sent both ways could come out in another order; the one fprintf
  // below is followed directly by a return.
  std::ios::sync_with_stdio(false);
  const kalvo::site::SiteOptions options =
      kalvo::site::ParseSiteArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!options.error.empty()) {
    std::cerr << kalvo::UsageError(kRules, options.error);
    return 2;
  }
  kalvo::DosFiles files(kalvo::CurrentHostDir());
  // The drive configuration is loaded before BuildSite because the board's DOS paths are resolved
  // through it. A failure here returns before the output folder has been touched.
  if (!files.LoadDriveConfig()) {
    std::fprintf(stderr, "kvsite: %s\n", files.error().c_str());
    return 1;
  }
  return kalvo::site::BuildSite(files, options, kalvo::site::ClockNow(), std::cout, std::cerr);
}
