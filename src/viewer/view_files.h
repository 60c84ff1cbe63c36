// The kvview run: shows each file named on the command line in turn.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/render.h"
#include "platform/dos/dos_files.h"

namespace kalvo {

/// Shows the files in order on `out`. A name is taken as given when a file
/// or folder of that name exists; otherwise `files` translates it as every
/// program of the suite does (a drive letter through DRIVES.CFG, names
/// matched without regard to case), so "C:\PCB\GEN\DIR0012" and
/// "pcb/gen/dir0012" find the menu. A file that cannot be read gets a
/// message on `err` ("kvview: NAME: reason") and the others are still
/// shown; when `out` fails (nobody reads it any more) the run stops there.
/// Returns the exit status: 0 when every file was shown, 1 when one could
/// not be read or the output failed, 2 when no file was named.
int ViewFiles(DosFiles& files, const std::vector<std::string>& paths, RenderMode mode,
              std::ostream& out, std::ostream& err);

/// ViewFiles with the name of the output for its write error message.
int ViewFilesOn(DosFiles& files, const std::vector<std::string>& paths, RenderMode mode,
                std::ostream& out, const std::string& output_name, std::ostream& err);

}  // namespace kalvo
