// What the generator reads from a PCBoard DIR file: which lines start a
// file entry and the size they give, and how two stamps compare.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kalvo {

namespace dir_entry_detail {

inline constexpr std::string_view kEntryStart =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789(){}@#$%^&!_-/~";

constexpr std::array<bool, 256> MakeEntryStartTable() {
  std::array<bool, 256> table{};
  for (char ch : kEntryStart) table[static_cast<unsigned char>(ch)] = true;
  return table;
}
inline constexpr std::array<bool, 256> kIsEntryStart = MakeEntryStartTable();

/// IsFileEntry for a line of 21 characters or more, without a branch: a
/// DIR file mixes entry and description lines in no order a processor
/// could foresee.
inline bool IsLongLineFileEntry(const char* line) {
  std::uint32_t head;
  std::memcpy(&head, line, 4);  // columns 1 to 4, column 1 lowest
  bool start = kIsEntryStart[static_cast<unsigned char>(line[0])];
  bool digit = static_cast<unsigned char>(line[20] - '0') <= 9;
  bool colour = (head & 0xFFFF) == (0x40u | 0x58u << 8);                     // "@X"
  bool filespec = head == (0x25u | 0x4Bu << 8 | 0x4Cu << 16 | 0x56u << 24);  // "%KLV"
  return start & digit & !colour & !filespec;
}

/// The size field in its common form, blanks then digits to column 21,
/// read without a branch per character (a DIR file scan reads millions of
/// them). `field` is column 13. Returns false, with `*size` 0, for any
/// other form.
inline bool PlainSizeField(const char* field, double* size) {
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
  *size = static_cast<double>((v * 10 + last) & (0 - static_cast<std::uint64_t>(plain)));
  return plain;
}

}  // namespace dir_entry_detail

/// True when the line begins a file entry: at least 21 characters, an
/// entry-start character first, a digit in column 21, and not an "@X"
/// colour line or a "%KLV" filespec line.
inline bool IsFileEntry(std::string_view line) {
  return line.size() >= 21 && dir_entry_detail::IsLongLineFileEntry(line.data());
}

/// EntrySize for a field that is not blanks then digits: a sign, a point,
/// an exponent, or text.
double EntrySizeGeneral(std::string_view line);

/// The size of a file entry: the value of columns 13 to 21.
inline double EntrySize(std::string_view line) {
  double size;
  if (line.size() >= 21 && dir_entry_detail::PlainSizeField(line.data() + 12, &size)) return size;
  return EntrySizeGeneral(line);
}

/// True when `current` is newer than `stored`. Two valid 12-digit stamps
/// compare with their century (years 80-99 are 19yy, 00-79 20yy); the
/// never-scanned stamp is below every other, the no-date stamp above it
/// and below every real one; anything else compares as text.
bool StampIsNewer(std::string_view current, std::string_view stored);

}  // namespace kalvo
