// One directory of the site, made on a worker thread: its pages (the
// header file, then the DIR file's lines, 1,000 entries a page), and its
// part of files.json and new.html, kept in spool files until the run takes
// them in the board's order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos_files.h"
#include "site/board_config.h"
#include "site/new_files_spool.h"
#include "site/site_output.h"
#include "site/spool_file.h"

namespace kalvo::site {

/// A directory's entries go on pages of at most this many.
inline constexpr int kEntriesPerPage = 1000;

struct DirectoryJob {
  DirectoryJob(SiteFolder& folder, const Conference& conference, const Directory& directory,
               CalendarDate cutoff)
      : conference(conference), directory(directory), json(folder), new_rows(folder, cutoff) {}

  const Conference& conference;
  const Directory& directory;

  /// The directory's objects of files.json, each after ",\n".
  SpoolFile json;
  long long entries = 0;
  NewFilesSpool new_rows;
  /// Host paths of the files read, each with its identity taken before.
  std::vector<std::string> inputs;
  /// Why files could not be read (the file layer's explanations).
  std::vector<std::string> diagnostics;
  bool failed = false;
};

/// Makes `job`'s pages, reading through `files` (the worker's own copy).
/// `board_title` is UTF-8.
void RunDirectoryJob(DosFiles& files, SiteFolder& folder, const std::string& board_title,
                     DirectoryJob& job);

}  // namespace kalvo::site
