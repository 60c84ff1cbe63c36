// DOS packed date and time from a system time.
#include <ctime>

#include "platform/dos/dos_files.h"

namespace kalvo {

DosStamp DosStampFromUnix(std::int64_t unix_seconds) {
  std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm tm{};
  DosStamp stamp;
  if (localtime_r(&t, &tm) == nullptr) return stamp;
  int year = tm.tm_year + 1900;
  // A directory entry holds the years 1980 to 2107 only.
  if (year < 1980) {
    stamp.date = (1 << 5) | 1;  // 1-1-1980 00:00:00
    return stamp;
  }
  if (year > 2107) {
    stamp.date = static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31);
    stamp.time = static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29);
    return stamp;
  }
  stamp.date =
      static_cast<std::uint16_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  int second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second
  stamp.time = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (second / 2));
  return stamp;
}

}  // namespace kalvo
