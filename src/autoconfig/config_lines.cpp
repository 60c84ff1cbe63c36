/*
 * Builds the text lines of a configuration file by joining fields with commas. The fields go in
 * unchanged, so callers apply OneLine where line ends may occur.
 */
#include "autoconfig/config_lines.h"

#include "common/text_helpers.h"

namespace kalvo {

std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

std::string MenuLine(std::string_view menu_path, std::string_view header_path) {
  return std::string(menu_path) + "," + std::string(header_path);
}

std::string NewRecordLine(std::int64_t number, std::string_view dir_path,
                          std::string_view description) {
  return std::to_string(number) + "," + std::string(dir_path) + "," +
         std::string(kNeverScannedStamp) + ",0,0," + std::string(description);
}

std::string UploadRecordLine(std::int64_t listed, std::string_view upload_path,
                             std::string_view conference_name) {
  // With 3 listed directories, the uploads of conference "Games" become record 4, described as
  // "Games UPLOADS".
  return NewRecordLine(listed + 1, upload_path, std::string(conference_name) + " UPLOADS");
}

}  // namespace kalvo
