// One directory record of a conference configuration file: number, DIR
// file, stamp, file count, byte total and description, separated by commas.
#pragma once

#include <string>
#include <string_view>

namespace kalvo {

/// Descriptions are kept, shown and written back 35 characters wide.
inline constexpr std::size_t kDescriptionWidth = 35;

struct DirectoryRecord {
  int number = 0;  ///< 0 when the field is empty or 0 ("no number")
  std::string dir_file;
  std::string stamp;
  double files = 0;
  double bytes = 0;
  std::string description;  ///< at most its first 35 characters
};

/// Splits a record line. Returns false for a line with fewer than five
/// commas, which is no record (it is passed through unchanged).
bool ParseDirectoryRecord(std::string_view line, DirectoryRecord* record);

/// The record line written back: number, DIR file, stamp, counts and the
/// description cut or padded to 35 characters.
std::string BuildRecordLine(const DirectoryRecord& record);
/// Appends the record line to `line`, for a buffer used again line after
/// line.
void AppendRecordLine(std::string& line, const DirectoryRecord& record);

}  // namespace kalvo
