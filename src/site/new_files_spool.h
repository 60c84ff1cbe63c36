// new.html: the entries of the last days, newest first. The entries arrive
// in board order, and a board may have any number of them, so each row is
// written to a spool file as it comes, with only a count of bytes per day
// kept in memory; at the end every row is copied to its day's place in
// the page, which is known from those counts.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "common/new_files_filter.h"
#include "site/site_output.h"
#include "site/spool_file.h"

namespace kalvo::site {

class NewFilesSpool {
 public:
  /// Keeps entries dated on `cutoff` or later, and those whose date cannot
  /// be read (as klvlist --new-days does), listed last.
  NewFilesSpool(SiteFolder& folder, CalendarDate cutoff);
  NewFilesSpool(const NewFilesSpool&) = delete;
  NewFilesSpool& operator=(const NewFilesSpool&) = delete;

  /// Whether an entry of that date goes into the page.
  bool Keeps(const std::optional<CalendarDate>& date) const;
  /// Starts the row of a kept entry; `link` is its place on the site.
  void StartRow(const std::optional<CalendarDate>& date, std::string_view link,
                std::string_view cp437_name, long long size, std::string_view cp437_description,
                std::string_view cp437_where);
  /// Adds a continuation line to the row started last.
  void AddLine(std::string_view cp437_text);
  /// Ends the row started last (if one is open).
  void EndRow();

  /// Takes the rows of `other` (one directory's, made on a worker) after
  /// this one's, as if they had been added here.
  void Absorb(NewFilesSpool& other);

  /// Writes new.html (through its SiteFile, which compares and renames).
  void WritePage(const std::string& page_start, std::string_view page_end);
  long long rows() const { return rows_; }

 private:
  /// Rows are ordered by this key, highest first: the day number, and for
  /// an undated entry the lowest key of all.
  static constexpr long long kUndated = -(1LL << 62);
  /// A row's text past this length is cut: a description of thousands of
  /// lines makes a row still, not a page of its own.
  static constexpr std::size_t kMaxRowBytes = 64 * 1024;

  std::string DayStart(long long key) const;

  SiteFolder& folder_;
  long long cutoff_day_;
  std::unique_ptr<SpoolFile> spool_;  ///< made with the first row
  bool row_open_ = false;
  long long row_key_ = 0;
  std::string row_;
  bool row_cut_ = false;
  /// Bytes of rows of each day, and their count.
  std::map<long long, long long> day_bytes_;
  long long rows_ = 0;
};

}  // namespace kalvo::site
