#include "generator/dir_entry.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "common/text_helpers.h"
#include "generator/basic_value.h"

namespace kalvo {

namespace {

constexpr std::string_view kEntryStart = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789(){}@#$%^&!_-/~";

constexpr std::array<bool, 256> MakeEntryStartTable() {
  std::array<bool, 256> table{};
  for (char ch : kEntryStart) table[static_cast<unsigned char>(ch)] = true;
  return table;
}
constexpr std::array<bool, 256> kIsEntryStart = MakeEntryStartTable();

bool AllDigits(std::string_view text) {
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
  }
  return true;
}

/// Orders the stamps that are known forms: 0 never scanned, 1 no date,
/// 2 a real stamp (with its century in `key`); -1 for anything else.
int StampRank(std::string_view stamp, std::string* key) {
  if (stamp == kNeverScannedStamp) return 0;
  if (stamp == kUnreadableStamp) return 1;
  if (stamp.size() != 12 || !AllDigits(stamp)) return -1;
  *key = stamp[0] >= '8' ? "19" : "20";
  *key += stamp;
  return 2;
}

}  // namespace

bool IsFileEntry(std::string_view line) {
  if (line.size() < 21) return false;
  if (!kIsEntryStart[static_cast<unsigned char>(line[0])]) return false;
  if (line[20] < '0' || line[20] > '9') return false;
  if (line[0] == '@' && line[1] == 'X') return false;
  if (line.substr(0, 4) == "%KLV") return false;
  return true;
}

namespace {

/// The size field in its common form, blanks then digits to column 21,
/// read without a branch per character (a DIR file scan reads millions of
/// them). Returns false for any other form.
bool PlainSizeField(const char* field, double* size) {
  constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
  constexpr std::uint64_t kZeros = 0x3030303030303030ULL;
  std::uint64_t bytes;
  std::memcpy(&bytes, field, 8);  // columns 13 to 20, column 13 lowest
  std::uint64_t not_blank = bytes ^ kBlanks;
  int blanks = not_blank == 0 ? 8 : __builtin_ctzll(not_blank) / 8;
  // Leading blanks read as zeros; every byte must then be a digit.
  std::uint64_t lead = blanks == 8 ? ~0ULL : (1ULL << (8 * blanks)) - 1;
  std::uint64_t digits = (bytes & ~lead) | (kZeros & lead);
  bool all_digits =
      (digits & 0xF0F0F0F0F0F0F0F0ULL) == kZeros &&
      (((digits & 0x0F0F0F0F0F0F0F0FULL) + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) == 0;
  unsigned last = static_cast<unsigned char>(field[8]) - '0';
  if (!all_digits || last > 9) return false;
  std::uint64_t v = digits - kZeros;
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
  v = (v * 10000 + (v >> 32)) & 0x00000000FFFFFFFFULL;
  *size = static_cast<double>(v * 10 + last);
  return true;
}

}  // namespace

double EntrySize(std::string_view line) {
  double size;
  if (line.size() >= 21 && PlainSizeField(line.data() + 12, &size)) return size;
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

bool StampIsNewer(std::string_view current, std::string_view stored) {
  std::string current_key, stored_key;
  int current_rank = StampRank(current, &current_key);
  int stored_rank = StampRank(stored, &stored_key);
  if (current_rank < 0 || stored_rank < 0) return current > stored;
  if (current_rank != stored_rank) return current_rank > stored_rank;
  return current_key > stored_key;
}

}  // namespace kalvo
