// What the list builder says about a list of new files: from which day on
// it keeps entries, and at the end how many it kept and left out.
#include <string>

#include "listbuild/list_builder.h"

namespace kalvo {

namespace {

/// "1 entry", "2 entries": the count and the word that goes with it.
std::string Count(long long count, const char* one, const char* more) {
  return std::to_string(count) + " " + (count == 1 ? one : more);
}

}  // namespace

void ListBuilder::PrintNewFilesCutoff() {
  CalendarDate cutoff;
  if (options_.new_since) {
    cutoff = *options_.new_since;
  } else {
    const DateTime now = platform_.clock.Now();
    cutoff = DateOfDayNumber(DayNumber({now.year, now.month, now.day}) - *options_.new_days);
  }
  new_files_.emplace(cutoff);
  Say("New files only: entries dated " + IsoDateText(cutoff) + " or later");
}

void ListBuilder::PrintNewFilesReport() {
  const NewFilesFilter& filter = *new_files_;
  Say("New files: " + Count(filter.kept_entries(), "entry", "entries") + " kept, " +
      std::to_string(filter.dropped_entries()) + " older left out, " +
      Count(filter.dropped_directories(), "directory", "directories") + " without new files");
  if (filter.undated_entries() > 0) {
    Say("New files: " + Count(filter.undated_entries(), "entry", "entries") +
        " kept whose date could not be read");
  }
}

}  // namespace kalvo
