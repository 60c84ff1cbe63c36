// The built kvbatch as cron runs it: no terminal, output to a file. Copied
// beside fake programs it starts those (the programs installed beside it);
// from its build folder it runs the real generator on the example board.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "fake_programs.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_lines.h"

namespace kalvo {
namespace {

namespace fs = std::filesystem;

// The batch file is named in lower case while it lies on disk as HEADS.BAT, so the run also
// depends on the lookup in any case; the messages keep the spelling of the command line.
TEST(KvbatchProgramTest, OutputsStayInOrderAndProgramsReadTheSameInput) {
  TempFolder folder;
  FakePrograms fakes(folder);
  fs::copy_file(KVBATCH_PATH, folder / "bin/kvbatch");
  fakes.Install("kalvo30", 0, "echo \"final screen of $1\"");
  // The script's read takes one line from the standard input it inherits from kvbatch. It gets
  // 9999, the first line piped in, only if neither kvbatch nor the program before it has consumed
  // any input.
  fakes.Install("kvinclud", 1, "read answer; echo \"kvinclud got $answer\"");
  folder.Put("board/HEADS.BAT", Lines({"@ECHO OFF", "CLS", "KALVO30 CONF0000.CFG", "KVINCLUD",
                                       "KALVO30 CONF0012.CFG/B"}));

  const ProgramEnd end = RunProgram(ProgramStart({folder / "bin/kvbatch", "board/heads.bat"})
                                        .In(folder.path())
                                        .PipedInput("9999\nrest\n"));
  EXPECT_EQ(end.status, 1) << end.why_not;
  // Programs and kvbatch write to the same output. The exact match fails if a status line is still
  // held in a buffer when the next program starts to write.
  EXPECT_EQ(end.output,
            "final screen of CONF0000.CFG\n"
            "kvbatch: board/heads.bat line 3: KALVO30 CONF0000.CFG: exit status 0\n"
            "kvinclud got 9999\n"
            "kvbatch: board/heads.bat line 4: KVINCLUD: exit status 1\n"
            "final screen of CONF0012.CFG/B\n"
            "kvbatch: board/heads.bat line 5: KALVO30 CONF0012.CFG/B: exit status 0\n"
            "kvbatch: board/heads.bat: 3 programs, 1 failed; exit status 1\n");
}

TEST(KvbatchProgramTest, SigtermReachesTheRunningProgramAndEndsTheBatch) {
  TempFolder folder;
  FakePrograms fakes(folder);
  fs::copy_file(KVBATCH_PATH, folder / "bin/kvbatch");
  // With exec the sleep replaces the shell, so a signal sent to the started process ends the sleep
  // itself and the script's exit line is never reached.
  fakes.Install("kalvo30", 0, "exec sleep 30");
  fakes.Install("klvlist", 0);
  const std::string batch =
      folder.Put("HEADS.BAT", Lines({"@ECHO OFF", "KALVO30 CONF0000.CFG", "KLVLIST A.CFG"}));

  // Once the generator's stand-in has started, a service manager stops kvbatch.
  std::chrono::steady_clock::time_point signalled;
  const ProgramEnd end =
      RunProgram(ProgramStart({folder / "bin/kvbatch", batch}).WhileRunning([&](pid_t pid) {
        // Waits at most 500 times 10 ms, about 5 seconds, so a program that never starts cannot
        // hang the test here.
        for (int i = 0; i < 500 && !folder.Exists("calls.log"); ++i) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The log exists as soon as the shell opens it, before printf has filled it and before
        // exec. This pause gives the entry time to be complete for the comparison below.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        signalled = std::chrono::steady_clock::now();
        ::kill(pid, SIGTERM);
      }));
  // The limit is well under the 30 seconds of the sleep, so waiting for the program to finish by
  // itself would fail.
  EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(10));
  ASSERT_TRUE(end.ExitedByItself()) << end.signal << end.why_not;
  // SIGTERM is 15, so this is 143: kvbatch exits with that status instead of dying from the
  // signal.
  EXPECT_EQ(end.status, 128 + SIGTERM);
  // The log holds no klvlist entry, which shows that the line after the interrupted program was
  // not run.
  EXPECT_EQ(fakes.log(), "kalvo30 1 " + fakes.Real("") + "\n[CONF0000.CFG]\n");
  EXPECT_NE(end.output.find("line 2: KALVO30 CONF0000.CFG: exit status 143"), std::string::npos)
      << end.output;
}

TEST(KvbatchProgramTest, HelpVersionAndUsage) {
  TempFolder folder;
  folder.Put("HEADS.BAT", "KALVO30 CONF0000.CFG\r\n");
  const std::string usage =
      "Usage: kvbatch [--quiet] [--dry-run] FILE\nTry 'kvbatch --help' for more information.\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string output_start;
  };
  // Usage errors end with 2, a file that cannot be read with 1. After "--" the word --help is a
  // file name, so it gives 1 and not the help text.
  for (const Case& c : {
           Case{{"--help"}, 0, "Usage: kvbatch [--quiet] [--dry-run] FILE\n"},
           Case{{"--version", "HEADS.BAT"}, 0, "kvbatch (Kalvo) "},
           Case{{"-q", "--dry-run"}, 2, "kvbatch: no batch file given\n" + usage},
           Case{{"HEADS.BAT", "OTHER.BAT"},
                2,
                "kvbatch: only one batch file can be given\n" + usage},
           // Only the spellings kvbatch has: no short form of --dry-run.
           Case{{"-n", "HEADS.BAT"}, 2, "kvbatch: unknown option -n\n" + usage},
           Case{{"--quiet=yes", "HEADS.BAT"}, 2, "kvbatch: unknown option --quiet=yes\n" + usage},
           Case{{"--", "--help"}, 1, "kvbatch: cannot read --help: "},
           Case{{"MISSING.BAT"}, 1, "kvbatch: cannot read MISSING.BAT: "},
       }) {
    std::vector<std::string> command = {KVBATCH_PATH};
    command.insert(command.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(command.size() > 1 ? command[1] : "no argument");
    const ProgramEnd end = RunProgram(ProgramStart(command).In(folder.path()));
    EXPECT_EQ(end.status, c.status) << end.why_not;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; what follows, such as the version or the system's error text, is left open.
    EXPECT_EQ(end.output.rfind(c.output_start, 0), 0u) << end.output;
  }
  EXPECT_FALSE(folder.Exists("NEWCFG"));  // the generator never ran
}

TEST(KvbatchProgramTest, HeadsBatRunsTheGeneratorOnTheExampleBoard) {
  TempFolder board;
  // The generator writes into the board, so it works on a copy and the example stays unchanged.
  fs::copy(KALVO_EXAMPLE_BOARD, board.path(), fs::copy_options::recursive);
  board.MakeFolder("PCB/HEADS");
  board.Put("DRIVES.CFG", "C:=" + board.path() + "\r\n");
  board.Put("HEADS.BAT", Lines({"@ECHO OFF", "CLS",
                                "REM THIS BATCH FILE CREATED BY KVCONFIG 01-02-2026 03:04:05",
                                "KALVO30 CONF0000.CFG/B", "KALVO30 CONF0012.CFG"}));
  // Started from elsewhere: the programs run in the batch file's folder.
  const ProgramEnd end =
      RunProgram(ProgramStart(SuiteCommand({"kvbatch", board / "HEADS.BAT"})).In("/"));
  const std::string out = end.output;
  ASSERT_EQ(end.status, 0) << out << end.why_not;
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  // Each final screen, then the line that tells how its run ended.
  const std::size_t first = out.find("Conference Area: 0000");
  const std::size_t first_done = out.find("line 4: KALVO30 CONF0000.CFG/B: exit status 0\n");
  const std::size_t second = out.find("Conference Area: 0012");
  const std::size_t second_done = out.find("line 5: KALVO30 CONF0012.CFG: exit status 0\n");
  // Only the last position needs this check. npos is the largest size_t, so an earlier text that
  // is missing makes its own less-than comparison below fail.
  ASSERT_NE(second_done, std::string::npos) << out;
  EXPECT_LT(first, first_done);
  EXPECT_LT(first_done, second);
  EXPECT_LT(second, second_done);
  EXPECT_NE(out.find(": 2 programs, 0 failed; exit status 0\n"), std::string::npos) << out;
  for (const char* menu : {"PCB/GEN/DIR0000", "PCB/GEN/DIR0012"}) {
    const std::string bytes = board.Get(menu);
    EXPECT_EQ(bytes.substr(0, 4), "@X00") << menu;
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "@XFF") << menu;
  }
  // /B for conference 0 only: its backups lie in the batch file's folder.
  EXPECT_TRUE(board.Exists("DBKP0000.001"));
  EXPECT_FALSE(board.Exists("DBKP0012.001"));
}

}  // namespace
}  // namespace kalvo
