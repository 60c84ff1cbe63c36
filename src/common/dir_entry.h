// What the generator reads from a PCBoard DIR file: the size a file entry
// gives (which lines are entries: IsFileEntry), and how two stamps compare.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/dir_line_rules.h"

namespace kalvo {

namespace dir_entry_detail {

/// The size field in its common form, blanks then digits to column 21,
/// read without a branch per character (a DIR file scan reads millions of
/// them). `field` is column 13. Returns false, with `*size` 0, for any
/// other form.
inline bool PlainSizeField(const char* field, std::uint64_t* size) {
  constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
  constexpr std::uint64_t kZeros = 0x3030303030303030ULL;
  std::uint64_t bytes;
  std::memcpy(&bytes, field, 8);  // columns 13 to 20, column 13 lowest
  // Leading blanks read as zeros; every byte must then be a digit. The
  // lowest byte that is not a blank is found by a flag in bit 0 of every
  // such byte; all bytes are blanks when there is none.
  std::uint64_t not_blank = bytes ^ kBlanks;
  std::uint64_t flags =
      ((((not_blank & 0x7F7F7F7F7F7F7F7FULL) + 0x7F7F7F7F7F7F7F7FULL) | not_blank) >> 7) &
      0x0101010101010101ULL;
  std::uint64_t lead = (flags & (0 - flags)) - 1;  // the bytes below it
  std::uint64_t digits = (bytes & ~lead) | (kZeros & lead);
  bool all_digits =
      ((digits & 0xF0F0F0F0F0F0F0F0ULL) == kZeros) &
      ((((digits & 0x0F0F0F0F0F0F0F0FULL) + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) == 0);
  unsigned last = static_cast<unsigned char>(field[8]) - '0';
  bool plain = all_digits & (last <= 9);
  std::uint64_t v = digits - kZeros;
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
  v = (v * 10000 + (v >> 32)) & 0x00000000FFFFFFFFULL;
  *size = (v * 10 + last) & (0 - static_cast<std::uint64_t>(plain));
  return plain;
}

}  // namespace dir_entry_detail

/// EntrySize for a field that is not blanks then digits: a sign, a point,
/// an exponent, or text.
double EntrySizeGeneral(std::string_view line);

/// The size of a file entry whose size field has the common form, blanks
/// then digits; false for any other line.
inline bool PlainEntrySize(std::string_view line, std::uint64_t* size) {
  return line.size() >= 21 && dir_entry_detail::PlainSizeField(line.data() + 12, size);
}

/// The size of a file entry: the value of columns 13 to 21.
inline double EntrySize(std::string_view line) {
  std::uint64_t size;
  if (PlainEntrySize(line, &size)) return static_cast<double>(size);
  return EntrySizeGeneral(line);
}

/// The counts of a DIR file scan: its file entries and the sum of their
/// sizes, the same as a sum of doubles in file order. Whole sizes (nearly
/// all) are summed as integers, exact and so the same as the doubles,
/// with no floating point in a loop over millions of lines; the first
/// size that is not a whole number, or a sum too large for a double to
/// hold exactly, turns the sum into doubles from there on.
class EntryTotals {
 public:
  /// Counts one file entry.
  __attribute__((always_inline)) void Add(std::string_view line) {
    std::uint64_t size;
    if (PlainEntrySize(line, &size)) [[likely]] {
      if (whole_) [[likely]] {
        whole_sum_ += static_cast<std::int64_t>(size);
        if (whole_sum_ > kExactLimit) [[unlikely]]
          ToDoubles();
      } else {
        double_sum_ += static_cast<double>(size);
      }
    } else {
      AddGeneral(EntrySizeGeneral(line));
    }
    ++files_;
    // An entry of size 0 counts only after one that gave bytes, so the
    // filespec line at the top of a DIR file is taken back.
    if (whole_ ? whole_sum_ == 0 : double_sum_ == 0) files_ = 0;
  }
  /// Counts `entries` file entries at once, whose sizes all had the
  /// common form (whole and not negative), summing to `sum`, the first
  /// `leading_zeros` of them before any size above 0: the counts that
  /// Add would give for them one by one. False, with nothing counted,
  /// where that cannot be told from these figures alone (the sum is
  /// negative or in doubles, or would leave the exact range): the caller
  /// then counts those entries with Add.
  bool AddPlainEntries(std::int64_t entries, std::int64_t leading_zeros, std::int64_t sum) {
    if (!whole_ || whole_sum_ < 0 || sum > kExactLimit - whole_sum_) return false;
    if (whole_sum_ > 0)
      files_ += entries;
    else
      files_ = sum > 0 ? entries - leading_zeros : 0;  // the zero rule, from none counted
    whole_sum_ += sum;
    return true;
  }
  double files() const { return static_cast<double>(files_); }
  double bytes() const { return whole_ ? static_cast<double>(whole_sum_) : double_sum_; }

 private:
  // Sums below 2^52 stay exact in a double when a size up to 2^52 is added.
  static constexpr std::int64_t kExactLimit = std::int64_t{1} << 52;
  void AddGeneral(double size);
  void ToDoubles() {
    double_sum_ = static_cast<double>(whole_sum_);
    whole_ = false;
  }

  std::int64_t files_ = 0;
  bool whole_ = true;
  std::int64_t whole_sum_ = 0;
  double double_sum_ = 0;
};

/// True when `current` is newer than `stored`. Two valid 12-digit stamps
/// compare with their century (years 80-99 are 19yy, 00-79 20yy); the
/// never-scanned stamp is below every other, the no-date stamp above it
/// and below every real one; anything else compares as text.
bool StampIsNewer(std::string_view current, std::string_view stored);

}  // namespace kalvo
