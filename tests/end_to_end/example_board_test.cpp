// The suite's programs on a copy of the example board, headless and driven
// through pipes, in the order a sysop runs them: the inserter puts each
// directory's filespec line into its DIR file, the generator writes the
// header files those lines name and the menus, and the list builder merges
// DIR files and header files into one list.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "board_copy.h"

namespace {

namespace fs = std::filesystem;

using ExampleBoardTest = kalvo::ExampleBoardCopy;

TEST_F(ExampleBoardTest, InserterGeneratorAndListBuilderAgreeOnTheirFiles) {
  // A board before the inserter ran: no DIR file names its header file yet.
  for (const char* dir_file :
       {"PCB/MAIN/DIR1", "PCB/MAIN/DIR2", "PCB/GAMES/DIR1", "PCB/GAMES/DIR2", "PCB/GAMES/DIR3"}) {
    std::string bytes = board_.Get(dir_file);
    if (bytes.rfind('%', 0) == 0) board_.Put(dir_file, bytes.substr(bytes.find('\n') + 1));
  }
  std::string dir2_before = board_.Get("PCB/GAMES/DIR2");
  ASSERT_NE(dir2_before.rfind('%', 0), 0u);

  ASSERT_EQ(Run("kvinclud", " 9999\r"), 0) << output_;
  // Every DIR file now begins with the filespec line of its header file.
  EXPECT_EQ(board_.Get("PCB/GAMES/DIR2").rfind("%C:\\PCB\\HEADS\\KLV0012.002\r\n", 0), 0u);
  EXPECT_EQ(board_.Get("PCB/MAIN/DIR1").rfind("%C:\\PCB\\HEADS\\KLV0000.001\r\n", 0), 0u);
  // The backup of the old DIR file lies beside it.
  EXPECT_EQ(board_.Get("PCB/GAMES/DBKP0012.002"), dir2_before);

  for (const char* config : {"CONF0000.CFG/B", "CONF0012.CFG"}) {
    ASSERT_EQ(Run(std::string("kalvo30 ") + config), 0) << output_;
    // Headless: the final screen as plain text, no escape codes.
    EXPECT_EQ(output_.find('\x1b'), std::string::npos);
    EXPECT_NE(output_.find("Directories Updated:"), std::string::npos) << output_;
  }
  // The header files are where the filespec lines point, and the menus are
  // complete.
  for (const char* header :
       {"KLV0000.001", "KLV0000.002", "KLV0012.001", "KLV0012.002", "KLV0012.003"}) {
    EXPECT_TRUE(board_.Exists(std::string("PCB/HEADS/") + header)) << header;
  }
  std::string menu = board_.Get("PCB/GEN/DIR0012");
  ASSERT_GE(menu.size(), 8u);
  EXPECT_EQ(menu.substr(0, 4), "@X00");
  EXPECT_EQ(menu.substr(menu.size() - 4), "@XFF");
  EXPECT_FALSE(board_.Exists("PCB/GEN/DIR0012.NEW"));
  // The configuration file carries the counts: 3 files in directory 3.
  EXPECT_NE(board_.Get("CONF0012.CFG").find(",3,254842,Strategy, Puzzles & Card Games   "),
            std::string::npos)
      << board_.Get("CONF0012.CFG");

  ASSERT_EQ(Run("klvlist KLVLIST.CFG"), 0) << output_;
  std::string list = board_.Get("PCB/GEN/ALLFILES.TXT");
  // The header file the filespec line names is merged, its @ codes gone;
  // the filespec line itself is not in the list.
  EXPECT_NE(list.find("Action and Arcade Games"), std::string::npos);
  EXPECT_EQ(list.find("%C:\\PCB\\HEADS"), std::string::npos);
  EXPECT_EQ(list.find("@X"), std::string::npos);
  // Every line the screen showed reached the report, in order.
  EXPECT_LT(output_.find("Adding Directory: C:\\PCB\\MAIN\\DIR1"),
            output_.find("Adding Directory: C:\\PCB\\GAMES\\DIR3"));

  ASSERT_EQ(Run("kvview PCB/GEN/DIR0012"), 0) << output_;
  EXPECT_NE(output_.find("Totals"), std::string::npos);
  EXPECT_EQ(output_.find('\x1b'), std::string::npos);
}

/// The lines of a DOS text.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST_F(ExampleBoardTest, KvconfigRecreatesTheConfigurationFilesFromPcboardsOwn) {
  const std::string kept0 = board_.Get("CONF0000.CFG");
  const std::string kept12 = board_.Get("CONF0012.CFG");
  fs::remove(board_ / "CONF0000.CFG");
  fs::remove(board_ / "CONF0012.CFG");
  // Every conference, the board's name, CNAMES where it is by default, the
  // header folder; then HEADS.BAT with the backup option.
  ASSERT_EQ(Run("kvconfig", "9999\rKalvo Example BBS\r\rC:\\PCB\\HEADS\rY\rY\r\rB\r\r"), 0)
      << output_;
  EXPECT_EQ(output_.find('\x1b'), std::string::npos);
  // The directory records and the menu line are those of the board's own
  // files; the upload directory comes last, and no directive lines.
  for (const auto& [name, kept] : {std::pair{"CONF0000.CFG", kept0}, {"CONF0012.CFG", kept12}}) {
    SCOPED_TRACE(name);
    std::vector<std::string> made = LinesOf(board_.Get(name));
    const std::vector<std::string> kept_lines = LinesOf(kept);
    std::vector<std::string> expected = {"Kalvo Example BBS"};
    for (std::size_t i = 1; i < kept_lines.size(); ++i) {
      if (kept_lines[i].rfind(';', 0) != 0) expected.push_back(kept_lines[i]);
    }
    ASSERT_FALSE(made.empty());
    const std::string upload = made.back();
    made.pop_back();
    EXPECT_EQ(made, expected);
    EXPECT_EQ(upload, std::string(name) == "CONF0000.CFG"
                          ? "4,C:\\PCB\\MAIN\\UPLOADS,000000000000,0,0,Main Board UPLOADS"
                          : "4,C:\\PCB\\GAMES\\UPLOADS,000000000000,0,0,Games Conference UPLOADS");
  }
  std::vector<std::string> batch = LinesOf(board_.Get("HEADS.BAT"));
  ASSERT_EQ(batch.size(), 5u);
  EXPECT_EQ(batch[0], "@ECHO OFF");
  EXPECT_EQ(batch[2].rfind("REM THIS BATCH FILE CREATED BY KVCONFIG ", 0), 0u);
  EXPECT_EQ(batch[3], "KALVO30 CONF0000.CFG/B");
  EXPECT_EQ(batch[4], "KALVO30 CONF0012.CFG/B");

  // The nightly run: kvbatch runs the generator for every file of the
  // HEADS.BAT that kvconfig wrote.
  const std::string menu0 = board_.Get("PCB/GEN/DIR0000");
  ASSERT_EQ(Run("kvbatch HEADS.BAT"), 0) << output_;
  EXPECT_NE(output_.find("line 4: KALVO30 CONF0000.CFG/B: exit status 0"), std::string::npos)
      << output_;
  EXPECT_NE(output_.find("line 5: KALVO30 CONF0012.CFG/B: exit status 0"), std::string::npos)
      << output_;
  EXPECT_NE(board_.Get("PCB/GEN/DIR0000"), menu0);
  EXPECT_TRUE(board_.Exists("PCB/HEADS/KLV0000.004"));
  EXPECT_TRUE(board_.Exists("DBKP0012.001"));

  // The generator runs on a file kvconfig made.
  ASSERT_EQ(Run("kalvo30 CONF0012.CFG/B"), 0) << output_;
  const std::string counted = board_.Get("CONF0012.CFG");
  EXPECT_NE(counted.find(",3,254842,Strategy, Puzzles & Card Games   "), std::string::npos)
      << counted;
  EXPECT_TRUE(board_.Exists("PCB/HEADS/KLV0012.004"));
}

TEST_F(ExampleBoardTest, KvconfigWhoseInputEndsSaysSo) {
  const std::string kept = board_.Get("CONF0000.CFG");
  EXPECT_EQ(Run("kvconfig", "0\rKalvo Example BBS\r\r\rY\r"), 1);
  // Waiting for the overwrite answer.
  EXPECT_NE(output_.find("standard input ended while waiting for a key"), std::string::npos)
      << output_;
  EXPECT_EQ(board_.Get("CONF0000.CFG"), kept);
}

}  // namespace
