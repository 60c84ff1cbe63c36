// The suite's programs run through the one runner on copies of the example
// board, and the files a board holds, compared before and after a run.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace kalvo::robustness {

using ProgramRun = ProgramEnd;

/// Runs `args[0]`, one of the suite's programs, in `folder` with `input`
/// on standard input; kills it after `seconds`.
inline ProgramEnd RunProgram(const std::string& folder, const std::vector<std::string>& args,
                             const std::string& input = "", int seconds = 20) {
  return kalvo::RunProgram(
      ProgramStart(SuiteCommand(args)).In(folder).Input(input).TimeLimit(seconds));
}

inline std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
    std::fclose(f);
  }
  return bytes;
}

/// Copies the example board into `folder`, with an empty header folder and
/// drive C: mapped onto the copy.
inline void CopyExampleBoard(const std::string& folder) {
  namespace fs = std::filesystem;
  fs::copy(KALVO_EXAMPLE_BOARD, folder, fs::copy_options::recursive);
  fs::create_directories(folder + "/PCB/HEADS");
  FILE* drives = std::fopen((folder + "/DRIVES.CFG").c_str(), "wb");
  std::fprintf(drives, "C:=%s\r\n", folder.c_str());
  std::fclose(drives);
}

/// Every file under `folder` by its path relative to it.
inline std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           folder, std::filesystem::directory_options::skip_permission_denied)) {
    std::error_code error;  // a link that loops is no file
    if (!entry.is_regular_file(error)) continue;
    // Relative by the names alone: a link keeps its own name, not the one
    // of the file it leads to.
    std::string rel = entry.path().lexically_relative(folder).string();
    files[rel] = ReadWholeFile(entry.path());
  }
  return files;
}

}  // namespace kalvo::robustness
