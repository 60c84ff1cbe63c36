// Which lines of a PCBoard DIR file begin a file's entry and which are the
// filespec line that names a directory's header file. The programs read
// DIR files for different ends, and their tests differ on purpose; they
// stand here side by side so that a change to one is made knowing the
// others. The test table of these functions pins every line on which they
// disagree.
//
//                     entry start      filespec line ("%" first)
//   generator scan    adds "-"         "%KLV" exactly, no header path
//   inserter rewrite  no "-"           "KLV" anywhere, any case
//   list builder      the generator's  "KLV" anywhere, capitals
//                     (new-files list only; the full list copies every line)
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kalvo {

namespace dir_line_detail {

/// The characters a file entry of the generator's scan may begin with.
inline constexpr std::string_view kScanEntryStart =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789(){}@#$%^&!_-/~";
/// The inserter's: the same without "-", so a line of dashes above the
/// first entry is a header line and is dropped with the others.
inline constexpr std::string_view kInsertEntryStart =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789(){}!@#$%^&/~_";

constexpr std::array<bool, 256> MakeTable(std::string_view characters) {
  std::array<bool, 256> table{};
  for (char ch : characters) table[static_cast<unsigned char>(ch)] = true;
  return table;
}
inline constexpr std::array<bool, 256> kIsScanEntryStart = MakeTable(kScanEntryStart);

/// Four characters as one little-endian word, the first lowest, as a
/// memcpy of them gives it on the machines this runs on.
constexpr std::uint32_t Word(std::string_view four) {
  return static_cast<unsigned char>(four[0]) | static_cast<unsigned char>(four[1]) << 8 |
         static_cast<unsigned char>(four[2]) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(four[3])) << 24;
}
inline constexpr std::uint32_t kBareFilespecWord = Word("%KLV");
inline constexpr std::uint32_t kColourHalfWord = Word("@X  ") & 0xFFFF;  // columns 1 and 2

/// IsFileEntry for a line of 21 characters or more, without a branch: a
/// DIR file mixes entry and description lines in no order a processor
/// could foresee.
inline bool IsLongLineFileEntry(const char* line) {
  std::uint32_t head;
  std::memcpy(&head, line, 4);  // columns 1 to 4, column 1 lowest
  bool start = kIsScanEntryStart[static_cast<unsigned char>(line[0])];
  bool digit = static_cast<unsigned char>(line[20] - '0') <= 9;
  bool colour = (head & 0xFFFF) == kColourHalfWord;
  bool filespec = head == kBareFilespecWord;
  return start & digit & !colour & !filespec;
}

}  // namespace dir_line_detail

/// The generator's filespec test, inside IsFileEntry: a line that begins
/// "%KLV", the filespec line of a header path left empty. Any other
/// filespec line is counted as an entry when its column 21 is a digit; its
/// size field gives 0, and standing first in the file it is taken back by
/// the scan's zero rule.
inline bool IsBareFilespecLine(std::string_view line) { return line.starts_with("%KLV"); }

/// The generator's file entry test, run on every line of every DIR file
/// (and by the list builder's new-files list, after its own filespec test):
/// at least 21 characters, an entry-start character first, a digit in
/// column 21, and not an "@X" colour line or a bare "%KLV" filespec line.
inline bool IsFileEntry(std::string_view line) {
  // Without a branch: a shorter line is looked at as 21 zero bytes, which
  // are not an entry.
  static constexpr char kNoEntry[21] = {};
  return dir_line_detail::IsLongLineFileEntry(line.size() >= 21 ? line.data() : kNoEntry);
}

/// The inserter's filespec test: "%" first and "KLV" anywhere in any mix
/// of case, so every filespec line this suite ever wrote, whatever its
/// header path, is dropped when the new one goes in.
bool IsFilespecLineAnyCase(std::string_view line);

/// The inserter's file entry test, which ends the header lines it drops
/// above a DIR file's first entry: as IsFileEntry, with the inserter's
/// entry-start characters and its filespec test.
bool IsFileEntryLine(std::string_view line);

/// The list builder's filespec test: "%" first and "KLV" in capitals
/// anywhere; the rest of the line is the header file to copy into the list.
inline bool IsFilespecLine(std::string_view line) {
  return !line.empty() && line[0] == '%' && line.find("KLV") != std::string_view::npos;
}

}  // namespace kalvo
