/*
 * Rewrites one batch line for version 3 and splits the folder off a DOS path; neither function
 * touches a file.
 */
#include "upgrade/heads_bat_line.h"

#include "common/text_helpers.h"

namespace kalvo {

namespace {

constexpr std::string_view kOldProgram = "KALVO20";
constexpr std::string_view kNewProgram = "KALVO30";

}  // namespace

std::string ConvertBatchLine(std::string_view line) {
  std::string upper = UpperAscii(line);
  const std::size_t program = upper.find(kOldProgram);
  // Already converted lines leave here, so a second run adds no further "0".
  if (program == std::string::npos) return upper;
  upper.replace(program, kOldProgram.size(), kNewProgram);
  const std::size_t conf = upper.find("CONF", program + kNewProgram.size());
  if (conf != std::string::npos) upper.insert(conf + 4, "0");
  return upper;
}

std::string FolderOfPath(std::string_view path) {
  // The separator is kept so a file name can follow directly: "C:\BBS\HEADS.BAT" gives "C:\BBS\".
  const std::size_t separator = path.find_last_of("\\/");
  if (separator != std::string_view::npos) return std::string(path.substr(0, separator + 1));
  if (path.size() >= 2 && path[1] == ':') return std::string(path.substr(0, 2));
  return "";
}

}  // namespace kalvo
