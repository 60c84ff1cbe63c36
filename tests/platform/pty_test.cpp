// The real platform end to end: the demo program in a pseudo-terminal (what
// reaches the terminal, raw mode and its restoration), and with standard
// input and output as pipes (plain text, the end of the input).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "support/program_run.h"
#include "support/terminal_model.h"

namespace kalvo {
namespace {

using testing::TerminalModel;

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Reads from `fd` into `out` until `done` holds, the other side closes, or
// ten seconds pass (a hang fails the test instead of blocking it).
bool ReadUntil(int fd, std::string* out, const std::function<bool()>& done) {
  const std::int64_t end = NowMs() + 10000;
  while (!done()) {
    const std::int64_t left = end - NowMs();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return done();
    out->append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

class PtyRun {
 public:
  /// `stdout_fd`: standard output of the program instead of the terminal.
  /// `term`: the program's TERM ("" for none); nullptr for a capable one.
  explicit PtyRun(int stdout_fd = -1, const char* term = nullptr) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (stdout_fd >= 0) dup2(stdout_fd, 1);
      // A terminal that can place the cursor, unless the test names one:
      // the tests may run where TERM is unset (CI) or dumb.
      const char* inherited = getenv("TERM");
      if (term == nullptr && (inherited == nullptr || std::string(inherited) == "dumb"))
        term = "xterm";
      if (term != nullptr && *term == '\0') unsetenv("TERM");
      if (term != nullptr && *term != '\0') setenv("TERM", term, 1);
      execl(KALVO_PTY_DEMO, "pty_demo", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~PtyRun() {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  // Reads the terminal output until the model shows `text` at (row, col).
  bool WaitFor(int row, int col, const std::string& text) {
    return ReadUntil(master_, &output_, [&] {
      model_ = TerminalModel(25, 80);
      model_.Feed(output_);
      return model_.Text(row, col, static_cast<int>(text.size())).find(text) == 0;
    });
  }
  int Wait() {
    ReadUntil(master_, &output_, [] { return false; });  // to the end of the output
    model_ = TerminalModel(25, 80);
    model_.Feed(output_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  termios Mode() const {
    termios mode{};
    tcgetattr(master_, &mode);
    return mode;
  }

  int master() const { return master_; }
  pid_t pid() const { return pid_; }
  const TerminalModel& model() const { return model_; }
  const std::string& output() const { return output_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
  TerminalModel model_{25, 80};
};

TEST(PtyTest, DrawsGlyphsAndColoursAndRestoresTheTerminalAfterSigterm) {
  PtyRun run;
  ASSERT_GT(run.pid(), 0);
  ASSERT_TRUE(run.WaitFor(9, 10, "Press a key")) << run.output();
  const TerminalModel& screen = run.model();
  EXPECT_EQ(screen.Text(3, 10, 3), "╔══");
  EXPECT_EQ(screen.Text(4, 10, 20), "║  Kalvo test box   ");
  EXPECT_EQ(screen.Text(5, 31, 1), "╝");
  EXPECT_EQ(screen.At(3, 10).fg, 11);  // bright yellow (ANSI numbering)
  EXPECT_EQ(screen.At(3, 10).bg, 4);   // on blue
  EXPECT_EQ(screen.Text(7, 19, 1), "☺");
  EXPECT_EQ(screen.At(7, 19).fg, 9);  // bright red
  EXPECT_TRUE(screen.At(7, 19).blink);
  EXPECT_EQ(screen.At(9, 10).fg, 7);
  EXPECT_FALSE(screen.At(9, 10).blink);
  EXPECT_NE(run.output().find("\x1b[0;93;44m"), std::string::npos);  // the colour as sent
  EXPECT_TRUE(screen.unknown().empty());

  const termios raw = run.Mode();
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u) << "raw mode while the program runs";

  kill(run.pid(), SIGTERM);
  const int status = run.Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  const termios restored = run.Mode();
  EXPECT_EQ(restored.c_lflag & (ICANON | ECHO), tcflag_t{ICANON | ECHO});
  EXPECT_TRUE(run.model().cursor_visible());
  EXPECT_EQ(run.model().Text(3, 10, 3), "╔══");  // the picture stays
}

TEST(PtyTest, TypedUtf8ArrivesAsCp437AndTheScreenStaysAboveThePrompt) {
  PtyRun run;
  ASSERT_TRUE(run.WaitFor(9, 10, "Press a key")) << run.output();
  ASSERT_EQ(write(run.master(), "\xc3\xa9", 2), 2);  // é
  const int status = run.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(run.model().Text(10, 10, 7), "Key: 82");
  EXPECT_EQ(run.model().row(), 25);  // the prompt starts below the picture
  EXPECT_EQ(run.model().col(), 1);
  EXPECT_TRUE(run.model().cursor_visible());
  const termios restored = run.Mode();
  EXPECT_EQ(restored.c_lflag & (ICANON | ECHO), tcflag_t{ICANON | ECHO});
}

TEST(PtyTest, ResizedTerminalIsRedrawnWithANoticeWhenSmall) {
  PtyRun run;
  ASSERT_TRUE(run.WaitFor(9, 10, "Press a key")) << run.output();
  const std::size_t before = run.output().size();
  winsize small{};
  small.ws_row = 20;
  small.ws_col = 60;
  ASSERT_EQ(ioctl(run.master(), TIOCSWINSZ, &small), 0);  // the program gets SIGWINCH
  TerminalModel after(20, 60);
  std::string output = run.output();
  ASSERT_TRUE(ReadUntil(run.master(), &output, [&] {
    after = TerminalModel(20, 60);
    after.Feed(output.substr(before));
    return after.Text(20, 1, 9) == "Terminal ";
  })) << output.substr(before);
  EXPECT_EQ(after.Text(3, 10, 3), "╔══");  // the picture, clipped, drawn again
  EXPECT_EQ(after.At(3, 10).bg, 4);
  EXPECT_FALSE(after.wrapped());
  EXPECT_TRUE(after.unknown().empty());
}

// Keys from the terminal, the report into a pipe nobody reads any more (a
// pager quit early): the program still leaves the terminal as it was.
TEST(PtyTest, TerminalIsRestoredWhenTheOutputPipeIsClosed) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  close(out[0]);
  PtyRun run(out[1]);
  close(out[1]);
  ASSERT_GT(run.pid(), 0);
  for (const std::int64_t end = NowMs() + 10000; NowMs() < end;) {
    if ((run.Mode().c_lflag & ECHO) == 0) break;
    poll(nullptr, 0, 2);  // the program is still starting
  }
  ASSERT_EQ(run.Mode().c_lflag & ECHO, 0u) << "raw mode while the program runs";
  ASSERT_EQ(write(run.master(), "x", 1), 1);
  run.Wait();
  EXPECT_EQ(run.Mode().c_lflag & (ICANON | ECHO), tcflag_t{ICANON | ECHO});
}

// Runs the demo with standard input, output and error as pipes.
ProgramEnd RunPiped(const std::string& input) {
  return RunProgram(ProgramStart({KALVO_PTY_DEMO}).PipedInput(input).ErrorsApart());
}

TEST(PtyTest, PipedRunPrintsTheFinalScreenAsPlainText) {
  const ProgramEnd r = RunPiped("x");
  EXPECT_TRUE(r.ExitedByItself() && r.status == 0) << r.status << r.errors << r.why_not;
  const std::string bar = [] {
    std::string s;
    for (int i = 0; i < 20; ++i) s += "═";
    return s;
  }();
  EXPECT_EQ(r.output, "\n         ╔" + bar + "╗\n" + "         ║  Kalvo test box    ║\n" +
                          "         ╚" + bar + "╝\n" +
                          "\n"
                          "         Blinking ☺\n"
                          "\n"
                          "         Press a key\n"
                          "         Key: 78\n");
  EXPECT_EQ(r.errors, "");
}

TEST(PtyTest, DumbOrNoTerminalTypeGetsThePlainTextOfAPipe) {
  for (const char* term : {"dumb", ""}) {
    SCOPED_TRACE(std::string("TERM=") + term);
    PtyRun run(-1, term);
    // The keys still come from the terminal.
    ASSERT_EQ(write(run.master(), "x", 1), 1);
    const int status = run.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(run.output().find('\x1b'), std::string::npos) << run.output();
    EXPECT_NE(run.output().find("║  Kalvo test box    ║"), std::string::npos) << run.output();
    EXPECT_NE(run.output().find("Key: 78"), std::string::npos) << run.output();
  }
}

TEST(PtyTest, InputEndingDuringAKeyWaitEndsTheProgramWithAMessage) {
  const ProgramEnd r = RunPiped("");
  EXPECT_TRUE(r.ExitedByItself() && r.status != 0) << r.status << r.why_not;
  EXPECT_EQ(r.errors, "pty_demo: standard input ended while waiting for a key\n");
  EXPECT_NE(r.output.find("Press a key"), std::string::npos);  // the screen is still printed
}

}  // namespace
}  // namespace kalvo
