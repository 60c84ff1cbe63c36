// The files of a board after a writer's run, with what differs between two
// complete runs of the same writer blanked, so that two runs compare whole:
// the time of day in kvconfig's HEADS.BAT goes to the second, and its
// listing CFG.LST names the disk's serial number and free bytes.
#pragma once

#include <map>
#include <regex>
#include <string>

#include "robustness/board_runs.h"

namespace kalvo::robustness {

inline std::map<std::string, std::string> BoardFiles(const std::string& board) {
  std::map<std::string, std::string> files = FolderFiles(board);
  static const std::regex kRunSpecific(
      "(REM THIS BATCH FILE CREATED BY KVCONFIG |Volume Serial Number is )[^\r]*|"
      " *[0-9,]+ bytes free");
  for (const char* path : {"HEADS.BAT", "CFG.LST"}) {
    auto file = files.find(path);
    if (file != files.end()) file->second = std::regex_replace(file->second, kRunSpecific, "$1#");
  }
  return files;
}

}  // namespace kalvo::robustness
