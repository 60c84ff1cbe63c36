// The runner every test starts programs with: what it reports must be what
// the program did, or the tests built on it pass on faults.
#include "support/program_run.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>

#include "support/temp_folder.h"

namespace kalvo {
namespace {

// A test that holds much memory (a 64 MB line to write, say) still sees
// the small peak of a small program.
TEST(ProgramRunTest, PeakMemoryIsTheProgramsOwn) {
  const std::size_t held = 256u << 20;
  std::unique_ptr<char[]> block(new char[held]);
  std::memset(block.get(), 1, held);
  const ProgramEnd end = RunProgram(ProgramStart({"true"}));
  ASSERT_TRUE(end.ExitedByItself()) << end.why_not;
  EXPECT_GT(end.peak_rss_kb, 0);
  EXPECT_LT(end.peak_rss_kb, 64L << 10) << "kB; the test holds " << (held >> 10) << " kB";
  EXPECT_EQ(block[held - 1], 1);
}

// The folder a program runs in holds only what the program wrote: tests
// compare a board's files before and after.
TEST(ProgramRunTest, InputAndOutputStayOutOfTheFolder) {
  TempFolder folder;
  const ProgramEnd end =
      RunProgram(ProgramStart({"sh", "-c", "head -c 3; echo out; echo err >&2; echo done"})
                     .In(folder.path())
                     .Input("abcdef"));
  ASSERT_TRUE(end.ExitedByItself()) << end.why_not;
  EXPECT_EQ(end.output, "abcout\nerr\ndone\n");  // in the order written
  EXPECT_EQ(end.input_read, 3);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(ProgramRunTest, InputThroughAPipeErrorsApartAndEnvironment) {
  const ProgramEnd end =
      RunProgram(ProgramStart({"sh", "-c", "cat; echo \"${TERM-none} $KALVO_X\" >&2; exit 3"})
                     .PipedInput("piped\n")
                     .Env("TERM", std::nullopt)
                     .Env("KALVO_X", "x")
                     .ErrorsApart());
  ASSERT_TRUE(end.ExitedByItself()) << end.why_not;
  EXPECT_EQ(end.status, 3);
  EXPECT_EQ(end.output, "piped\n");
  EXPECT_EQ(end.errors, "none x\n");
  EXPECT_EQ(end.input_read, -1);
}

// A program that never ran is no exit status: not 0, and not a status a
// test could take for the program's own.
TEST(ProgramRunTest, AProgramThatCannotStartSaysWhy) {
  TempFolder folder;
  struct Case {
    const char* what;
    ProgramStart start;
    const char* why;
  };
  const Case cases[] = {
      {"no such program", ProgramStart({folder / "missing"}), "cannot run "},
      {"not executable", ProgramStart({folder.Put("script", "echo hi\n")}), "cannot run "},
      {"no such folder", ProgramStart({"true"}).In(folder / "gone"), "cannot change into "},
  };
  for (const Case& c : cases) {
    const ProgramEnd end = RunProgram(c.start);
    EXPECT_FALSE(end.started) << c.what;
    EXPECT_FALSE(end.ExitedByItself()) << c.what;
    EXPECT_EQ(end.status, -1) << c.what;
    EXPECT_EQ(end.why_not.rfind(c.why, 0), 0u) << c.what << ": " << end.why_not;
  }
}

// The pid handed to the test is the program's: a signal sent to it ends
// the program, which the run reports.
TEST(ProgramRunTest, SignalsReachTheProgramAndAHangIsKilled) {
  const auto begin = std::chrono::steady_clock::now();
  const ProgramEnd stopped = RunProgram(
      ProgramStart({"sleep", "30"}).WhileRunning([](pid_t pid) { ::kill(pid, SIGTERM); }));
  EXPECT_TRUE(stopped.started);
  EXPECT_FALSE(stopped.timed_out);
  EXPECT_EQ(stopped.signal, SIGTERM);

  const ProgramEnd hung = RunProgram(ProgramStart({"sleep", "30"}).TimeLimit(1));
  EXPECT_TRUE(hung.timed_out);
  EXPECT_EQ(hung.signal, SIGKILL);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
}

}  // namespace
}  // namespace kalvo
