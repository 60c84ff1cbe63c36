// A copy of the example board in a fresh folder, with drive C: mapped to
// it, on which the real programs run headless, their input piped in.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kalvo {

class ExampleBoardCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(KALVO_EXAMPLE_BOARD, board_.path(),
                          std::filesystem::copy_options::recursive);
    board_.MakeFolder("PCB/HEADS");
    board_.Put("DRIVES.CFG", "C:=" + board_.path() + "\r\n");
  }

  /// Runs a program of the suite in the board folder with `input` on its
  /// standard input; `command` is its name and arguments, separated by
  /// spaces. Returns its exit status (-1 when it did not exit) and keeps
  /// its output.
  int Run(const std::string& command, const std::string& input = "") {
    std::vector<std::string> words;
    std::istringstream split(command);
    for (std::string word; split >> word;) words.push_back(word);
    const ProgramEnd end =
        RunProgram(ProgramStart(SuiteCommand(words)).In(board_.path()).Input(input));
    output_ = end.output + end.why_not;
    return end.ExitedByItself() ? end.status : -1;
  }

  TempFolder board_;
  /// What the last program wrote on standard output and standard error.
  std::string output_;
};

}  // namespace kalvo
