// kvview --html: the named files as one web page, on standard output or
// into a file that takes the place of the old page only when it is whole.
#pragma once

#include <ostream>

#include "platform/dos/dos_files.h"
#include "viewer/view_options.h"

namespace kalvo {

/// The usage line of kvview, web page included.
inline constexpr const char* kViewUsage =
    "Usage: kvview FILE...\n       kvview --html [--title TEXT] [-o PAGE.html] FILE...\n";

/// Writes the page of `options.files`. With `options.page` the page is
/// written under a temporary name beside it and renamed over the old page
/// when every file was read, so a web server never sends half a page and a
/// run that failed leaves yesterday's page; otherwise it goes to `out`.
/// Returns the exit status: 0, 1 when a file could not be read or the page
/// not written, 2 for a usage error.
int ViewPage(DosFiles& files, const ViewOptions& options, std::ostream& out, std::ostream& err);

/// The title of a page without "--title": the files' names without their
/// folders, with blanks between.
std::string DefaultPageTitle(const std::vector<std::string>& files);

}  // namespace kalvo
