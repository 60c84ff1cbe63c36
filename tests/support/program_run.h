// The one way tests start a real program: the suite's own, a stand-in
// script, or a tool such as tmux. It runs in a folder of the test's
// choosing with its standard input from a text, a pipe or a descriptor the
// test holds, and the runner says afterwards how it ended, what it printed
// and the most memory it held.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kalvo {

/// How a program is started: its command line, then what differs from a
/// start in this process's folder with empty input, read like a sentence:
/// `ProgramStart({"kalvo30", "CONF0012.CFG"}).In(board).Input(" 9999\r")`.
struct ProgramStart {
  /// The program and its arguments; a program without a '/' is looked up
  /// on PATH (SuiteCommand gives the path of one of the suite's).
  explicit ProgramStart(std::vector<std::string> command_line) : command(std::move(command_line)) {}

  /// Runs it in `where`.
  ProgramStart& In(std::string where) { return folder = std::move(where), *this; }
  /// `bytes` as its whole standard input, a file outside its folder (which
  /// may be a full disk).
  ProgramStart& Input(std::string bytes) { return input = std::move(bytes), *this; }
  /// `bytes` in a pipe that ends after them, as a shell's `printf ... |`.
  ProgramStart& PipedInput(std::string bytes) {
    input_through_pipe = true;
    return Input(std::move(bytes));
  }
  /// This descriptor of the test's as its standard input (a
  /// pseudo-terminal, a pipe whose rest the test reads afterwards).
  ProgramStart& InputFrom(int fd) { return input_fd = fd, *this; }
  /// Its standard output into this descriptor of the test's (a pipe the
  /// test reads while it runs); standard error is then kept apart.
  ProgramStart& OutputTo(int fd) {
    output_fd = fd;
    return ErrorsApart();
  }
  /// Environment variable `name` set to `value`, or removed for nullopt.
  ProgramStart& Env(const std::string& name, std::optional<std::string> value) {
    return environment[name] = std::move(value), *this;
  }
  /// Standard error kept apart from standard output, in `errors`.
  ProgramStart& ErrorsApart() { return errors_apart = true, *this; }
  /// Kills it once it has run `limit` seconds.
  ProgramStart& TimeLimit(int limit) { return seconds = limit, *this; }
  /// `call` gets the program's pid while it runs, before the wait (to
  /// signal it, or to feed a named pipe it reads).
  ProgramStart& WhileRunning(std::function<void(pid_t)> call) {
    return while_running = std::move(call), *this;
  }

  std::vector<std::string> command;
  std::string folder;  ///< empty: this process's folder
  std::string input;
  bool input_through_pipe = false;
  int input_fd = -1;
  int output_fd = -1;
  std::map<std::string, std::optional<std::string>> environment;
  bool errors_apart = false;  ///< otherwise both go into `output` in the order written
  int seconds = 120;
  std::function<void(pid_t)> while_running;
};

/// How a program ended.
struct ProgramEnd {
  bool started = false;  ///< false: it never ran, and `why_not` says why
  std::string why_not;
  bool timed_out = false;  ///< killed when its time was up
  int signal = 0;          ///< the signal that ended it, 0 when it exited
  int status = -1;         ///< its exit status when it exited
  std::string output;      ///< standard output (unless sent elsewhere), with standard error
  std::string errors;      ///< standard error, when kept apart
  /// The most memory the program held, in kB: its own, not the memory of
  /// the test that started it.
  long peak_rss_kb = 0;
  /// How many bytes of the `input` file it took; -1 for a pipe or a
  /// descriptor of the test's.
  long input_read = -1;
  bool ExitedByItself() const { return started && !timed_out && signal == 0; }
};

/// Runs the program of `start` to its end (or its time limit).
ProgramEnd RunProgram(const ProgramStart& start);

/// The path of one of the suite's programs in the build's bin folder.
std::string SuiteProgram(const std::string& name);

/// `command` with its program, one of the suite's, given by its path.
std::vector<std::string> SuiteCommand(std::vector<std::string> command);

}  // namespace kalvo
