// What a directory entry tells of a file: its identity, its DOS date and
// time, its attributes, as the file layer's searches and opens report them.
#pragma once

#include <cstdint>
#include <string>

namespace kalvo {

/// A file as the system knows it, whatever the name it was reached by.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// A DOS packed date and time, as a directory entry carries them.
struct DosStamp {
  std::uint16_t date = 0;  ///< ((year - 1980) << 9) | (month << 5) | day
  std::uint16_t time = 0;  ///< (hour << 11) | (minute << 5) | (second / 2)
  int year() const { return 1980 + (date >> 9); }
  int month() const { return (date >> 5) & 15; }
  int day() const { return date & 31; }
  int hour() const { return time >> 11; }
  int minute() const { return (time >> 5) & 63; }
  int second() const { return (time & 31) * 2; }
};

/// Packs a local time (seconds since the epoch) into DOS form.
DosStamp DosStampFromUnix(std::int64_t unix_seconds);

/// DOS file attributes.
namespace attr {
inline constexpr int kReadOnly = 0x01;
inline constexpr int kHidden = 0x02;
inline constexpr int kSystem = 0x04;
inline constexpr int kDirectory = 0x10;
inline constexpr int kArchive = 0x20;
}  // namespace attr

/// One directory entry found by a search.
struct DirEntry {
  std::string name;  ///< as it is on disk (an 8.3 name)
  int attributes = 0;
  std::int64_t size = 0;
  DosStamp stamp;
};

}  // namespace kalvo
