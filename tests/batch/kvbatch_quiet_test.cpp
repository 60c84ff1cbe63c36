// kvbatch --quiet as cron runs it: an empty environment but PATH, no
// terminal, standard input /dev/null. Silent on a board where all went
// well; otherwise the report of each program that failed or warned, and
// the summary. The real programs run on a copy of the example board, set
// up as a sysop does it: kvinclud, then kvconfig writes HEADS.BAT.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fake_programs.h"
#include "support/other_program_lock.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_lines.h"

namespace kalvo {
namespace {

namespace fs = std::filesystem;

/// Runs `command` as cron does: `env -i` with only PATH, standard input
/// /dev/null, standard output and error into files, kept apart.
ProgramEnd RunAsCron(const std::vector<std::string>& command, const std::string& folder,
                     std::function<void(pid_t)> while_running = {}) {
  std::vector<std::string> line = {"env", "-i", "PATH=/usr/bin:/bin"};
  line.insert(line.end(), command.begin(), command.end());
  const int null_input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ProgramStart start(line);
  start.In(folder).InputFrom(null_input).ErrorsApart();
  if (while_running) start.WhileRunning(std::move(while_running));
  ProgramEnd end = RunProgram(start);
  ::close(null_input);
  return end;
}

/// Runs program `program` of the suite in `board` with `keys` piped in;
/// its exit status.
int RunWithKeys(const TempFolder& board, const std::string& program, const std::string& keys) {
  const ProgramEnd end =
      RunProgram(ProgramStart(SuiteCommand({program})).In(board.path()).PipedInput(keys));
  EXPECT_TRUE(end.ExitedByItself()) << program << end.why_not;
  return end.status;
}

/// A copy of the example board, set up as the demo does it.
void SetUpExampleBoard(const TempFolder& board) {
  fs::copy(KALVO_EXAMPLE_BOARD, board.path(), fs::copy_options::recursive);
  board.MakeFolder("PCB/HEADS");
  board.Put("DRIVES.CFG", "C:=" + board.path() + "\r\n");
  // Every conference for kvinclud; for kvconfig the BBS name, CNAMES where
  // it always is, the header folder, Y to the review, N to replacing the
  // two configuration files, Y to HEADS.BAT with /B for all.
  ASSERT_EQ(RunWithKeys(board, "kvinclud", " 9999\r"), 0);
  ASSERT_EQ(
      RunWithKeys(board, "kvconfig", "9999\rKalvo Example BBS\r\rC:\\PCB\\HEADS\rY\rNNY\r\rB\r\r"),
      0);
  ASSERT_NE(board.Get("HEADS.BAT").find("KALVO30 CONF0012.CFG/B\r\n"), std::string::npos);
}

TEST(KvbatchQuietTest, SilentWhenAllWentWellElseTheReportOfTheProgramThatWarned) {
  struct Case {
    std::string name;
    std::string removed;  // a DIR file missing from the board
    bool lock_dir2;       // DIR2 of the games held for a moment
    std::string warning;  // how conference 12's run begins its standard error
  };
  for (const Case& c : {
           Case{"all well", "", false, ""},
           Case{"a missing DIR file", "PCB/GAMES/DIR3", false,
                "kalvo30: warning: error 53 on C:\\PCB\\GAMES\\DIR3 (Linux path "
                "BOARD/PCB/GAMES/DIR3): "
                "the file does not exist; directory 3 is shown as {missing}\n"},
           Case{"a locked DIR file", "", true,
                "kalvo30: waiting for C:\\PCB\\GAMES\\DIR2 (Linux path BOARD/PCB/GAMES/DIR2): "
                "locked "
                "by another process; trying again every 4 s for up to 236 s\n"},
       }) {
    SCOPED_TRACE(c.name);
    TempFolder board;
    SetUpExampleBoard(board);
    if (HasFatalFailure()) return;
    if (!c.removed.empty()) fs::remove(board / c.removed);
    // A BBS node holds the DIR file until kvbatch has run a moment; /F
    // makes the generator read it.
    std::optional<OtherProgramLock> node;
    if (c.lock_dir2) {
      board.Put("HEADS.BAT",
                Lines({"@ECHO OFF", "KALVO30 CONF0000.CFG/B", "KALVO30 CONF0012.CFG/F"}));
      node.emplace(board / "PCB/GAMES/DIR2", OtherProgramLock::Kind::kFlockExclusive);
      ASSERT_TRUE(node->held());
    }
    const ProgramEnd end =
        RunAsCron({SuiteProgram("kvbatch"), "--quiet", "HEADS.BAT"}, board.path(), [&](pid_t) {
          if (!node) return;
          std::this_thread::sleep_for(std::chrono::seconds(1));
          node->Release();
        });
    ASSERT_TRUE(end.ExitedByItself()) << end.why_not;
    EXPECT_EQ(end.status, 0) << end.output << end.errors;
    if (c.warning.empty()) {
      EXPECT_EQ(end.output, "");
      EXPECT_EQ(end.errors, "");
      continue;
    }
    // Only the conference that warned: its final screen, its status line,
    // then the summary; its warning on standard error.
    EXPECT_EQ(end.output.find("Conference Area: 0000"), std::string::npos) << end.output;
    const std::size_t screen = end.output.find("Conference Area: 0012");
    const std::size_t status = end.output.find(": KALVO30 CONF0012.CFG/");
    EXPECT_LT(screen, status) << end.output;
    EXPECT_NE(end.output.find(": exit status 0\nkvbatch: HEADS.BAT: 2 programs, 0 failed; exit "
                              "status 0\n"),
              std::string::npos)
        << end.output;
    std::string warning = c.warning;
    warning.replace(warning.find("BOARD"), 5, board.path());
    EXPECT_EQ(end.errors.rfind(warning, 0), 0u) << end.errors;
  }
}

TEST(KvbatchQuietProgramTest, AFailureIsReportedWholeAndHeldOnDiskNotInMemory) {
  TempFolder folder;
  FakePrograms fakes(folder);
  fs::copy_file(KVBATCH_PATH, folder / "bin/kvbatch");
  // 48 MB of report, then a failure: held in memory it would show in
  // kvbatch's size.
  fakes.Install("kalvo30", 1, "head -c 50331648 /dev/zero | tr '\\0' x; echo; echo broken >&2");
  fakes.Install("klvlist", 0, "echo fine");
  const std::string batch =
      folder.Put("HEADS.BAT", Lines({"@ECHO OFF", "KLVLIST A.CFG", "KALVO30 CONF0000.CFG"}));
  const ProgramEnd end = RunAsCron({folder / "bin/kvbatch", "-q", batch}, folder.path());
  EXPECT_EQ(end.status, 1) << end.why_not;
  EXPECT_EQ(end.errors, "broken\n");
  const std::string tail = "\nkvbatch: " + batch +
                           " line 3: KALVO30 CONF0000.CFG: exit status 1\n"
                           "kvbatch: " +
                           batch + ": 2 programs, 1 failed; exit status 1\n";
  ASSERT_EQ(end.output.size(), 50331648 + tail.size());
  EXPECT_EQ(end.output.substr(50331648), tail);
  EXPECT_EQ(end.output.find_first_not_of('x'), 50331648u);
  EXPECT_LT(end.peak_rss_kb, 16 * 1024);
}

TEST(KvbatchQuietProgramTest, ProgramsReadPipedAnswersButNeverTheTerminal) {
  // A quiet program cannot show what it asks: at a terminal it reads
  // /dev/null, so its wait for a key ends at once; piped answers are still
  // its answers.
  TempFolder folder;
  FakePrograms fakes(folder);
  fs::copy_file(KVBATCH_PATH, folder / "bin/kvbatch");
  fakes.Install(
      "kvinclud", 0,
      "if read answer; then echo \"got $answer\"; else echo 'input ended' >&2; exit 1; fi");
  const std::string batch = folder.Put("HEADS.BAT", Lines({"@ECHO OFF", "KVINCLUD"}));

  const ProgramEnd piped = RunProgram(
      ProgramStart({folder / "bin/kvbatch", "--quiet", batch}).PipedInput("9999\n").ErrorsApart());
  EXPECT_EQ(piped.status, 0) << piped.why_not;
  EXPECT_EQ(piped.output + piped.errors, "");  // it got its answer, and all went well

  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const int keyboard = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
  ASSERT_GE(keyboard, 0);
  const ProgramEnd typed = RunProgram(ProgramStart({folder / "bin/kvbatch", "--quiet", batch})
                                          .InputFrom(keyboard)
                                          .ErrorsApart()
                                          .TimeLimit(20));
  ::close(keyboard);
  ::close(terminal);
  ASSERT_FALSE(typed.timed_out) << "the program waited on the terminal";
  EXPECT_EQ(typed.status, 1) << typed.why_not;
  EXPECT_EQ(typed.errors, "input ended\n");
}

}  // namespace
}  // namespace kalvo
