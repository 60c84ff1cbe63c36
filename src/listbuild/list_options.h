// The options of klvlist's command line that come on top of the settings
// file: a list of only the files that arrived lately, a list file other
// than the settings' OUTFILE, so one settings file gives the nightly run
// both the list of all files and the list of new ones, and a list in
// UTF-8 for callers who read it on a web page or a Linux machine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/new_files_filter.h"

namespace kalvo {

struct ListOptions {
  /// "--new-days=N": entries dated on or after the day N days before today.
  std::optional<int> new_days;
  /// "--new-since=YYYY-MM-DD": entries dated on or after that day.
  std::optional<CalendarDate> new_since;
  /// "--out=FILE": the list file to write instead of OUTFILE.
  std::string out_file;
  /// "--utf8": the list written in UTF-8 instead of CP437.
  bool utf8 = false;
  /// Why an option could not be used, in the program's own words; empty
  /// when every option was understood.
  std::string error;

  bool new_files_only() const { return new_days.has_value() || new_since.has_value(); }
};

/// The command line split into the options and everything else (the
/// settings file name, as it always was).
struct ListArguments {
  ListOptions options;
  std::vector<std::string> rest;
};

/// Takes "--utf8" and the arguments that begin with "--new-days=",
/// "--new-since=" or "--out=" as options; every other argument is left in `rest`
/// untouched, so a command line without them means what it always meant.
ListArguments ParseListArguments(const std::vector<std::string>& arguments);

}  // namespace kalvo
