/*
 * Sorts the lines of a directory listing by the date of the entry they belong to, measured against
 * cutoff_day_. Classify takes the lines in file order, because place_ carries an entry's fate over
 * to the lines below it. EndDirectory then reports whether the directory was kept and resets the
 * state for the next one. Dates are compared as day numbers, which the calendar functions here
 * convert to and from.
 */
#include "common/new_files_filter.h"

#include "common/dir_line_rules.h"

namespace kalvo {

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

/// The value of `count` digits at `at`, or -1 when one is no digit.
int DigitsValue(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

/// Columns 24 to 31 of a file entry line, counted from 1.
constexpr std::size_t kDateIndex = 23;
constexpr std::size_t kDateLength = 8;

}  // namespace

// The proleptic Gregorian calendar counted in eras of 400 years, which
// repeat exactly (146097 days each).
long long DayNumber(const CalendarDate& date) {
  // Years are counted from March, so a leap day falls at the year's end; January and February
  // belong to the year before.
  const long long year = date.month <= 2 ? date.year - 1LL : date.year;
  // Division truncates toward zero, so negative years are shifted first: year -1 gives era -1, not
  // 0.
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long year_of_era = year - era * 400;
  const long long month_from_march = (date.month + 9) % 12;
  // The fraction yields the days before each month from March: 31 for April, 61 for May.
  const long long day_of_year = (153 * month_from_march + 2) / 5 + date.day - 1;
  const long long day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // The offset makes 1970-01-01 day 0: era 4 gives 584388, the day within it 135080, together
  // 719468.
  return era * 146097 + day_of_era - 719468;
}

CalendarDate DateOfDayNumber(long long day_number) {
  const long long days = day_number + 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long day_of_era = days - era * 146097;
  // Leap days are taken out before dividing by 365. Day 1460 of an era becomes 1459 and stays in
  // year 3; undivided by this correction it would fall in year 4.
  const long long year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const long long day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long long month_from_march = (5 * day_of_year + 2) / 153;
  CalendarDate date;
  date.day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
  date.month =
      static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
  date.year = static_cast<int>(year_of_era + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

bool IsRealDate(const CalendarDate& date) {
  // The month is tested first because DaysInMonth uses it as an array index.
  return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= DaysInMonth(date.year, date.month);
}

std::optional<CalendarDate> ReadIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const CalendarDate date{DigitsValue(text, 0, 4), DigitsValue(text, 5, 2),
                          DigitsValue(text, 8, 2)};
  // A month or day of -1 fails IsRealDate, but a year of -1 would pass, so it is tested here.
  if (date.year < 0 || !IsRealDate(date)) return std::nullopt;
  return date;
}

std::string IsoDateText(const CalendarDate& date) {
  auto two = [](int value) {
    return std::string(1, char('0' + value / 10)) + char('0' + value % 10);
  };
  std::string year = std::to_string(date.year);
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return year + "-" + two(date.month) + "-" + two(date.day);
}

std::optional<CalendarDate> EntryDate(std::string_view entry_line) {
  if (entry_line.size() < kDateIndex + kDateLength) return std::nullopt;
  const std::string_view field = entry_line.substr(kDateIndex, kDateLength);
  if (field[2] != '-' || field[5] != '-') return std::nullopt;
  const int month = DigitsValue(field, 0, 2);
  const int day = DigitsValue(field, 3, 2);
  const int year = DigitsValue(field, 6, 2);
  if (month < 0 || day < 0 || year < 0) return std::nullopt;
  // Two-digit years split at 80: 80 is 1980, 79 is 2079.
  const CalendarDate date{year >= 80 ? 1900 + year : 2000 + year, month, day};
  if (!IsRealDate(date)) return std::nullopt;
  return date;
}

NewFilesFilter::Kind NewFilesFilter::Classify(std::string_view line) {
  // The filespec line names the directory's header: it goes with the
  // directory, whatever its column 21 holds.
  if (!IsFilespecLine(line) && IsFileEntry(line)) {
    const std::optional<CalendarDate> date = EntryDate(line);
    // An entry dated on the cutoff day itself is kept.
    if (date && DayNumber(*date) < cutoff_day_) {
      ++dropped_entries_;
      place_ = Place::kDroppedEntry;
      return Kind::kDropped;
    }
    // An entry without a readable date is kept, and counts in both totals.
    if (!date) ++undated_entries_;
    ++kept_entries_;
    place_ = Place::kKeptEntry;
    return Kind::kKeptEntry;
  }
  // A line starting with a blank shares the fate of the entry above; place_ stays, so further such
  // lines do too.
  if (!line.empty() && line[0] == ' ' && place_ != Place::kOutside) {
    return place_ == Place::kKeptEntry ? Kind::kKeptLine : Kind::kDropped;
  }
  place_ = Place::kOutside;
  return directory_kept_ ? Kind::kKeptLine : Kind::kHeld;
}

bool NewFilesFilter::EndDirectory() {
  // Read before the reset below clears it. The entry totals are not reset here and run on across
  // directories.
  const bool kept = directory_kept_;
  if (!kept) ++dropped_directories_;
  held_.clear();
  held_bytes_ = 0;
  directory_kept_ = false;
  place_ = Place::kOutside;
  return kept;
}

}  // namespace kalvo
