// klvlist stopped in the middle of a run by SIGTERM or Ctrl-C (SIGINT):
// the list that callers download stays the previous one, whole. The DIR
// file is a named pipe, so the run is surely in its middle when the signal
// comes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kalvo {
namespace {

/// Writes `count` DIR lines into the pipe.
bool Feed(int pipe, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "FILE" + std::to_string(i) + ".ZIP  100  01-02-94\r\n";
  return ::write(pipe, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
}

TEST(InterruptedListTest, ThePreviousListStaysWhole) {
  // Lines fed after the end of the run fail instead of ending the test.
  struct IgnoredPipeSignal {
    void (*before)(int) = ::signal(SIGPIPE, SIG_IGN);
    ~IgnoredPipeSignal() { ::signal(SIGPIPE, before); }
  } ignored;
  for (int sig : {SIGTERM, SIGINT}) {
    TempFolder board;
    const std::string previous = "Previous list\r\n";
    board.Put("LIST.TXT", previous);
    board.Put("KLVLIST.CFG", "OUTFILE=LIST.TXT\r\nDIR1\r\n");
    ASSERT_EQ(::mkfifo((board / "DIR1").c_str(), 0644), 0);
    bool fed = false;
    const ProgramEnd end = RunProgram(ProgramStart(SuiteCommand({"klvlist", "KLVLIST.CFG"}))
                                          .In(board.path())
                                          .WhileRunning([&](pid_t child) {
                                            int pipe = ::open((board / "DIR1").c_str(), O_WRONLY);
                                            // Far more than the buffers hold: some of it is in the
                                            // new list.
                                            fed = pipe >= 0 && Feed(pipe, 20000);
                                            ::kill(child, sig);
                                            // Lines after Ctrl-C, which is looked at between two
                                            // lines.
                                            if (pipe >= 0) Feed(pipe, 5000);
                                            if (pipe >= 0) ::close(pipe);
                                          }));
    EXPECT_TRUE(fed);
    if (sig == SIGTERM) {
      EXPECT_EQ(end.signal, SIGTERM) << end.status << end.why_not;
    } else {
      ASSERT_TRUE(end.ExitedByItself()) << end.signal << end.why_not;
      EXPECT_EQ(end.status, 130);
      EXPECT_FALSE(board.Exists("LIST.TXT.NEW"));
    }
    const std::string list = board.Get("LIST.TXT");
    EXPECT_TRUE(list == previous) << "signal " << sig << ": a list of " << list.size() << " bytes";
  }
}

}  // namespace
}  // namespace kalvo
