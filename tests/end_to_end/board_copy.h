// A copy of the example board in a fresh folder, with drive C: mapped to
// it, on which the real programs run headless, their input piped in.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
  /// standard input; returns its exit status and keeps its output.
  int Run(const std::string& command, const std::string& input = "") {
    std::string in_file = board_.Put("stdin.txt", input);
    std::string line = "cd '" + board_.path() + "' && " + KALVO_BIN_DIR + "/" + command + " <'" +
                       in_file + "' >'" + (board_ / "stdout.txt") + "' 2>&1";
    int status = std::system(line.c_str());
    output_ = board_.Get("stdout.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TempFolder board_;
  /// What the last program wrote on standard output and standard error.
  std::string output_;
};

}  // namespace kalvo
