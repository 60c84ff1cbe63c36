// kvsite: the board's file areas as a static web site and as JSON.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/new_files_filter.h"
#include "platform/dos/dos_files.h"

namespace kalvo::site {

struct SiteOptions {
  std::string out = "site";  ///< a Linux path
  int new_days = 7;
  std::string title;  ///< empty: line 1 of the first configuration file
  /// Empty: every CONF????.CFG of the current folder, in number order.
  std::vector<std::string> configs;
  std::string error;  ///< a command line that cannot be used
};

/// Reads the command line after the program's name (AnswerCommandLine
/// has answered --help and refused unknown options).
SiteOptions ParseSiteArguments(const std::vector<std::string>& arguments);

/// The day and time of the run, from the caller, so a test can fix them.
struct SiteClock {
  CalendarDate today;
  std::string now;  ///< ISO 8601 UTC, "2027-01-02T06:51:12Z" (20 characters)
};
/// The real clock.
SiteClock ClockNow();

/// Builds or brings up to date the site in `options.out`. A summary goes
/// to `out`, the files that could not be read or written to `err`.
/// Returns 0, 1 when a file could not be read or written (the rest of the
/// site is still made), 2 for a command line that cannot be used.
int BuildSite(DosFiles& files, const SiteOptions& options, const SiteClock& clock,
              std::ostream& out, std::ostream& err);

}  // namespace kalvo::site
