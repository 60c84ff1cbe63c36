// kvview FILE...: shows DIR menus and header files as a caller sees them;
// kvview --html FILE... makes a web page of them.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>

#include "platform/dos/dos_files.h"
#include "platform/run_main.h"
#include "viewer/view_files.h"
#include "viewer/view_options.h"
#include "viewer/view_page.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Output into a pipe nobody reads any more ("kvview big | head") is a
  // failed write, reported once, not an end by the broken-pipe signal.
  std::signal(SIGPIPE, SIG_IGN);
  const kalvo::ViewOptions options =
      kalvo::ParseViewArguments(std::vector<std::string>(argv + 1, argv + argc));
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
