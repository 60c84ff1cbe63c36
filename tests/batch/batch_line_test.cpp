// How kvbatch reads the lines of a batch file: which lines call a program
// of the suite, with which command tail, and what the other lines are.
#include "batch/batch_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_file.h"

namespace kalvo {
namespace {

using Kind = BatchLine::Kind;

struct LineCase {
  std::string line;
  Kind kind;
  bool quiet;
  std::string program;
  std::string text;  // the command tail, or the text ECHO shows
};

TEST(BatchLineTest, EveryLineKind) {
  const std::vector<LineCase> cases = {
      {"", Kind::kBlank, false, "", ""},
      {"   \t ", Kind::kBlank, false, "", ""},
      {"@", Kind::kBlank, true, "", ""},
      {"@ECHO OFF", Kind::kEchoOff, true, "", ""},
      {"echo on", Kind::kEchoOn, false, "", ""},
      {"ECHO", Kind::kEchoState, false, "", ""},
      {"ECHO   ", Kind::kEchoState, false, "", ""},
      {"ECHO.", Kind::kEchoText, false, "", ""},
      {"ECHO  Nightly run", Kind::kEchoText, false, "", " Nightly run"},
      {"@echo:off", Kind::kEchoText, true, "", "off"},
      {"ECHOES", Kind::kUnknown, false, "", ""},
      {"CLS", Kind::kClear, false, "", ""},
      {"cls  ", Kind::kClear, false, "", ""},
      {"REM THIS BATCH FILE CREATED BY KVCONFIG 01-02-2026 03:04:05", Kind::kRemark, false, "", ""},
      {"rem", Kind::kRemark, false, "", ""},
      {"REMARK", Kind::kUnknown, false, "", ""},
      // The generator's lines as the configuration tool writes them, and as
      // a sysop or the upgrade utility may have changed them.
      {"KALVO30 CONF0012.CFG/B/T", Kind::kProgram, false, "kalvo30", "CONF0012.CFG/B/T"},
      {"KALVO30 CONF1   .CFG", Kind::kProgram, false, "kalvo30", "CONF1   .CFG"},
      {"  @kalvo30.exe  conf0005.cfg /m ", Kind::kProgram, true, "kalvo30", "conf0005.cfg /m "},
      {"D:\\KALVO\\KALVO30 CONF0005.CFG /M", Kind::kProgram, false, "kalvo30", "CONF0005.CFG /M"},
      {"C:KvInclud.Exe", Kind::kProgram, false, "kvinclud", ""},
      {"../bin/klvlist\tKLVLIST.CFG", Kind::kProgram, false, "klvlist", "KLVLIST.CFG"},
      {"KVCONFIG", Kind::kProgram, false, "kvconfig", ""},
      {"kvcolors", Kind::kProgram, false, "kvcolors", ""},
      {"KLVUPD3.EXE", Kind::kProgram, false, "klvupd3", ""},
      // The DOS commands a sysop's batch file holds around them: a drive
      // change (its letter in capitals), CD and CHDIR with the path as
      // DOS read it, PAUSE, labels and "::" comments.
      {"C:", Kind::kDrive, false, "", "C:"},
      {"@d:  ", Kind::kDrive, true, "", "D:"},
      {"CD \\KALVO", Kind::kChangeDir, false, "", "\\KALVO"},
      {"cd\\pcb\\gen ", Kind::kChangeDir, false, "", "\\pcb\\gen"},
      {"CD..", Kind::kChangeDir, false, "", ".."},
      {"chdir  C:\\PCB", Kind::kChangeDir, false, "", "C:\\PCB"},
      {"CD", Kind::kChangeDir, false, "", ""},
      {"CHDIR  ", Kind::kChangeDir, false, "", ""},
      {"PAUSE", Kind::kPause, false, "", ""},
      {"@pause Insert the next disk", Kind::kPause, true, "", ""},
      {":END", Kind::kLabel, false, "", ""},
      {"  :: nightly run of every conference", Kind::kLabel, false, "", ""},
      // Not the suite's: an old generator line, other DOS commands, words
      // that only begin like the commands above.
      {"KALVO20 CONF012.CFG/B", Kind::kUnknown, false, "", ""},
      {"KALVO30.COM CONF0012.CFG", Kind::kUnknown, false, "", ""},
      {"GOTO END", Kind::kUnknown, false, "", ""},
      {".EXE", Kind::kUnknown, false, "", ""},
      {"C:\\", Kind::kUnknown, false, "", ""},
      {"CC:", Kind::kUnknown, false, "", ""},
      {"CDROM", Kind::kUnknown, false, "", ""},
      {"PAUSED", Kind::kUnknown, false, "", ""},
      // A redirection DOS would have made, which a program cannot take.
      {"KLVLIST KLVLIST.CFG > NUL", Kind::kUnknown, false, "", ""},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    const BatchLine line = ParseBatchLine(c.line);
    EXPECT_EQ(line.kind, c.kind);
    EXPECT_EQ(line.quiet, c.quiet);
    EXPECT_EQ(line.program, c.program);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.reason.empty(), c.kind != Kind::kUnknown);
  }
}

TEST(BatchFileTest, LinesEndInCrLfOrLfAndCtrlZEndsTheFile) {
  const std::vector<std::string> expected = {"@ECHO OFF", "", "KALVO30 CONF0000.CFG", "CLS"};
  EXPECT_EQ(SplitBatchLines("@ECHO OFF\r\n\r\nKALVO30 CONF0000.CFG\r\nCLS\r\n"), expected);
  EXPECT_EQ(SplitBatchLines("@ECHO OFF\n\nKALVO30 CONF0000.CFG\nCLS"), expected);
  EXPECT_EQ(SplitBatchLines("@ECHO OFF\r\n\r\nKALVO30 CONF0000.CFG\r\nCLS\r\n\x1A"
                            "KALVO30 CONF0012.CFG\r\n"),
            expected);
  EXPECT_TRUE(SplitBatchLines("").empty());
}

}  // namespace
}  // namespace kalvo
