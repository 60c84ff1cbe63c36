// The kvview run: shows each file named on the command line in turn.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "viewer/render.h"

namespace kalvo {

/// Shows the files in order on `out`. A file that cannot be read gets a
/// message on `err` ("kvview: NAME: reason") and the others are still
/// shown; when `out` fails (nobody reads it any more) the run stops there.
/// Returns the exit status: 0 when every file was shown, 1 when one could
/// not be read or the output failed, 2 when no file was named.
int ViewFiles(const std::vector<std::string>& paths, RenderMode mode, std::ostream& out,
              std::ostream& err);

}  // namespace kalvo
