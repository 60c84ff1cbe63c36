// The files of a board after a writer's run, with what differs between two
// complete runs of the same writer blanked, so that two runs compare whole:
// the time of day in kvconfig's HEADS.BAT goes to the second, and its
// listing CFG.LST names the disk's serial number and free bytes.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "robustness/board_runs.h"

namespace kalvo::robustness {

/// `text` with the rest of the line after "REM THIS BATCH FILE CREATED BY
/// KVCONFIG " or "Volume Serial Number is " (up to the next CR) made "#",
/// and every "<blanks><digits and commas> bytes free" made "#". Plain
/// string code: std::regex, wherever GCC 12 inlines its compiler, warns
/// of members "maybe used uninitialized" in the sanitizer build.
inline std::string BlankRunSpecific(std::string_view text) {
  static constexpr std::string_view kLineStarts[] = {"REM THIS BATCH FILE CREATED BY KVCONFIG ",
                                                     "Volume Serial Number is "};
  static constexpr std::string_view kFree = " bytes free";
  auto is_digit = [](char ch) { return (ch >= '0' && ch <= '9') || ch == ','; };
  std::string blanked;
  std::size_t at = 0;
  while (at < text.size()) {
    std::string_view rest = text.substr(at);
    bool matched = false;
    for (std::string_view start : kLineStarts) {
      if (!rest.starts_with(start)) continue;
      blanked.append(start).append("#");
      std::size_t end = text.find('\r', at + start.size());
      at = end == std::string_view::npos ? text.size() : end;
      matched = true;
      break;
    }
    if (matched) continue;
    std::size_t digits = rest.find_first_not_of(' ');
    std::size_t free = digits;
    while (free < rest.size() && is_digit(rest[free])) ++free;
    if (digits != std::string_view::npos && free > digits && rest.substr(free).starts_with(kFree)) {
      blanked += "#";
      at += free + kFree.size();
      continue;
    }
    blanked += text[at++];
  }
  return blanked;
}

inline std::map<std::string, std::string> BoardFiles(const std::string& board) {
  std::map<std::string, std::string> files = FolderFiles(board);
  for (const char* path : {"HEADS.BAT", "CFG.LST"}) {
    auto file = files.find(path);
    if (file != files.end()) file->second = BlankRunSpecific(file->second);
  }
  return files;
}

}  // namespace kalvo::robustness
