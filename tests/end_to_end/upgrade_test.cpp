// klvupd3 on a small version-2 board, headless, all four steps answered
// from one pipe, kvinclud's answers among them: the kvinclud built beside
// it puts the filespec lines into the DIR files, and the header files get
// the names those lines give.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_lines.h"

namespace {

namespace fs = std::filesystem;
using kalvo::Lines;

std::string Entry(const std::string& name, const std::string& size) {
  std::string line = name;
  line.resize(13, ' ');
  return line + std::string(8 - size.size(), ' ') + size + "  06-12-94  A file";
}

class UpgradeBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    board_.Put("DRIVES.CFG", "C:=" + board_.path() + "\r\n");
    board_.Put("CONF000.CFG",
               Lines({"My BBS", "C:\\PCB\\MENU0,C:\\PCB\\HDR\\",
                      "1,C:\\PCB\\MAIN\\DIR1,Main uploads", "2,C:\\PCB\\MAIN\\DIR2,More uploads"}));
    board_.Put("CONF012.CFG",
               Lines({"My BBS", "C:\\PCB\\MENU12,C:\\PCB\\HDR\\", "1,C:\\PCB\\GAMES\\DIR1,Games"}));
    board_.Put("PCB/MAIN/DIR1", Lines({"%C:\\PCB\\HDR\\KLV000.001", Entry("A.ZIP", "100")}));
    board_.Put("PCB/MAIN/DIR2", Lines({"Old title", Entry("B.ZIP", "200")}));
    board_.Put("PCB/GAMES/DIR1", Lines({Entry("C.ZIP", "300")}));
    for (const char* header : {"KLV000.001", "KLV000.002", "KLV012.001"})
      board_.Put(std::string("PCB/HDR/") + header, header);
    board_.Put("HEADS.BAT", Lines({"@echo off", "kalvo20 conf000.cfg/b", "kalvo20 conf012.cfg"}));
    board_.Put("CONF012.COL", "colours 12");
    board_.Put("CONF999.COL", "default colours");
  }

  /// Runs `program` in the board folder with `input` written to its pipe
  /// at once; returns its exit status and keeps what it printed.
  int Run(const std::string& program, const std::string& input) {
    const kalvo::ProgramEnd end = kalvo::RunProgram(
        kalvo::ProgramStart({program}).In(board_.path()).PipedInput(input).ErrorsApart());
    output_ = end.output;
    errors_ = end.errors + end.why_not;
    return end.ExitedByItself() ? end.status : -1;
  }

  kalvo::TempFolder board_;
  std::string output_;
  std::string errors_;
};

TEST_F(UpgradeBoardTest, AllFourStepsFromOnePipe) {
  // Y to the overview; per step Y, its own answers, a key for the prompt.
  const std::string script = std::string("Y") + "Yx" + "Yx" + "Y" + " 9999\r" + "x" + "Yx";
  ASSERT_EQ(Run(std::string(KALVO_BIN_DIR) + "/klvupd3", script), 0) << output_ << errors_;
  EXPECT_EQ(errors_, "");

  EXPECT_EQ(board_.Get("CONF0000.CFG"),
            Lines({"My BBS", "C:\\PCB\\MENU0,C:\\PCB\\HDR\\",
                   "1,C:\\PCB\\MAIN\\DIR1,000000000000,0,0,Main uploads",
                   "2,C:\\PCB\\MAIN\\DIR2,000000000000,0,0,More uploads"}));
  EXPECT_TRUE(board_.Exists("CONF0012.CFG"));
  EXPECT_FALSE(board_.Exists("CONF000.CFG"));
  EXPECT_EQ(board_.Get("HEADS.BAT"),
            Lines({"@ECHO OFF", "KALVO30 CONF0000.CFG/B", "KALVO30 CONF0012.CFG"}));
  // The DIR files name the header files by their new names, and the old
  // header files carry those names now.
  EXPECT_EQ(board_.Get("PCB/MAIN/DIR1"),
            Lines({"%C:\\PCB\\HDR\\KLV0000.001", Entry("A.ZIP", "100")}));
  EXPECT_EQ(board_.Get("PCB/MAIN/DIR2"),
            Lines({"%C:\\PCB\\HDR\\KLV0000.002", Entry("B.ZIP", "200")}));
  EXPECT_EQ(board_.Get("PCB/GAMES/DIR1"),
            Lines({"%C:\\PCB\\HDR\\KLV0012.001", Entry("C.ZIP", "300")}));
  EXPECT_EQ(board_.Get("PCB/HDR/KLV0000.001"), "KLV000.001");
  EXPECT_EQ(board_.Get("PCB/HDR/KLV0000.002"), "KLV000.002");
  EXPECT_EQ(board_.Get("PCB/HDR/KLV0012.001"), "KLV012.001");
  EXPECT_EQ(board_.Get("CONF0012.COL"), "colours 12");
  EXPECT_EQ(board_.Get("CONF9999.COL"), "default colours");
  EXPECT_NE(output_.find("Kalvo Version 3 Upgrade Completed"), std::string::npos) << output_;
}

// Without kvinclud beside it, step 3 says so, still renames, and the run
// ends with status 1.
TEST_F(UpgradeBoardTest, NoInserterBesideIt) {
  const std::string lone = board_.MakeFolder("bin") + "/klvupd3";
  fs::copy_file(std::string(KALVO_BIN_DIR) + "/klvupd3", lone);
  EXPECT_EQ(Run(lone,
                "YYxNYx"
                "N"),
            1);
  EXPECT_NE(output_.find("KVINCLUD could not be started"), std::string::npos) << output_;
  EXPECT_TRUE(board_.Exists("PCB/HDR/KLV0012.001"));
  EXPECT_EQ(board_.Get("PCB/MAIN/DIR2"), Lines({"Old title", Entry("B.ZIP", "200")}));
}

}  // namespace
