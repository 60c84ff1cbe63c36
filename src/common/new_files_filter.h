// Which lines of a DIR file a list of new files keeps: the entries dated
// on or after a cut-off day, each with its continuation lines, and the
// directory's other lines (its filespec line, headings, colour lines) only
// when at least one entry of the directory is kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

/// A day of the calendar.
struct CalendarDate {
  int year = 1980;
  int month = 1;
  int day = 1;
  bool operator==(const CalendarDate&) const = default;
};

/// Days since 1 January 1970 (negative before), so that dates compare and
/// subtract as numbers.
long long DayNumber(const CalendarDate& date);
/// The date of a day number.
CalendarDate DateOfDayNumber(long long day_number);
/// Whether `date` names a day that exists (months 1 to 12, the days of the
/// month, 29 February in leap years only).
bool IsRealDate(const CalendarDate& date);
/// "YYYY-MM-DD", four, two and two digits, a real date; else nothing.
std::optional<CalendarDate> ReadIsoDate(std::string_view text);
/// The date as "YYYY-MM-DD".
std::string IsoDateText(const CalendarDate& date);

/// The upload date of a file entry line: "mm-dd-yy" in columns 24 to 31;
/// years 80 to 99 are 19yy, 00 to 79 are 20yy. Nothing when those columns
/// hold no real date in that form.
std::optional<CalendarDate> EntryDate(std::string_view entry_line);

class NewFilesFilter {
 public:
  /// Keeps the entries dated on `cutoff` or later.
  explicit NewFilesFilter(CalendarDate cutoff, std::size_t max_held_bytes = kMaxHeldBytes)
      : cutoff_day_(DayNumber(cutoff)), max_held_bytes_(max_held_bytes) {}

  /// How much of a directory's own lines is held while it is not known
  /// whether the directory keeps an entry: enough for any real heading, and
  /// a bound on memory for a DIR file of nothing but such lines. Lines past
  /// it are left out of the list.
  static constexpr std::size_t kMaxHeldBytes = std::size_t{1} << 20;

  /// Takes the next line of the current DIR file and hands `write` each
  /// line that goes into the list now, in file order: the line itself when
  /// it is kept, and first the held lines of the directory when this is
  /// its first kept entry.
  template <typename Write>
  void Take(std::string_view line, Write&& write) {
    switch (Classify(line)) {
      case Kind::kKeptEntry:
        for (const std::string& held : held_) write(std::string_view(held));
        held_.clear();
        held_bytes_ = 0;
        directory_kept_ = true;
        write(line);
        break;
      case Kind::kKeptLine:
        write(line);
        break;
      case Kind::kHeld:
        if (held_bytes_ + line.size() <= max_held_bytes_) {
          held_.emplace_back(line);
          held_bytes_ += line.size();
        }
        break;
      case Kind::kDropped:
        break;
    }
  }

  /// Ends the current DIR file: the lines still held (a directory without
  /// a kept entry) are dropped. Returns whether the directory kept an entry.
  bool EndDirectory();

  long long kept_entries() const { return kept_entries_; }
  long long dropped_entries() const { return dropped_entries_; }
  /// Entries kept because their date could not be read.
  long long undated_entries() const { return undated_entries_; }
  long long dropped_directories() const { return dropped_directories_; }

 private:
  enum class Kind { kKeptEntry, kKeptLine, kHeld, kDropped };
  Kind Classify(std::string_view line);

  long long cutoff_day_;
  /// Lines before the directory's first kept entry that are not part of a
  /// dropped entry.
  std::vector<std::string> held_;
  std::size_t held_bytes_ = 0;
  std::size_t max_held_bytes_;
  bool directory_kept_ = false;
  /// Where the line before stands: in a kept entry, in a dropped one, or
  /// outside any entry (a continuation line needs an entry before it).
  enum class Place { kOutside, kKeptEntry, kDroppedEntry } place_ = Place::kOutside;

  long long kept_entries_ = 0;
  long long dropped_entries_ = 0;
  long long undated_entries_ = 0;
  long long dropped_directories_ = 0;
};

}  // namespace kalvo
