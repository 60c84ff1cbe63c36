#include "common/dir_entry.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/basic_value.h"
#include "common/text_helpers.h"

namespace kalvo {

namespace {

bool AllDigits(std::string_view text) {
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
  }
  return true;
}

/// Orders the stamps that are known forms: 0 never scanned, 1 no date,
/// 2 a real stamp; -1 for anything else.
int StampRank(std::string_view stamp) {
  if (stamp == kNeverScannedStamp) return 0;
  if (stamp == kUnreadableStamp) return 1;
  if (stamp.size() != 12 || !AllDigits(stamp)) return -1;
  return 2;
}

/// The century of a real stamp's two-digit year, as the first digit of
/// "19" or "20": the two differ there, so it orders them alone.
char CenturyDigit(std::string_view stamp) { return stamp[0] >= '8' ? '1' : '2'; }

}  // namespace

double EntrySizeGeneral(std::string_view line) {
  std::string_view field = line.substr(12, 9);
  // Blanks and plain digits are nearly every size field; anything else
  // (a sign, a point, an exponent) takes the general reading.
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  long long value = 0;
  for (; i < field.size(); ++i) {
    char ch = field[i];
    if (ch < '0' || ch > '9') break;
    value = value * 10 + (ch - '0');
  }
  if (i < field.size()) {
    char ch = field[i];
    if (ch == '.' || ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd' || ch == '-' || ch == '+') {
      return BasicValue(field);
    }
  }
  return static_cast<double>(value);
}

void EntryTotals::AddGeneral(double size) {
  constexpr double kLimit = static_cast<double>(kExactLimit);
  if (whole_ && size == std::trunc(size) && std::fabs(size) < kLimit && whole_sum_ < kExactLimit &&
      whole_sum_ > -kExactLimit) {
    whole_sum_ += static_cast<std::int64_t>(size);
    return;
  }
  if (whole_) ToDoubles();
  double_sum_ += size;
}

bool StampIsNewer(std::string_view current, std::string_view stored) {
  int current_rank = StampRank(current);
  int stored_rank = StampRank(stored);
  if (current_rank < 0 || stored_rank < 0) return current > stored;
  if (current_rank != stored_rank) return current_rank > stored_rank;
  if (current_rank != 2) return false;  // the same fixed form
  // Two real stamps: by century, then by the twelve digits.
  const char current_century = CenturyDigit(current);
  const char stored_century = CenturyDigit(stored);
  if (current_century != stored_century) return current_century > stored_century;
  return current > stored;
}

}  // namespace kalvo
