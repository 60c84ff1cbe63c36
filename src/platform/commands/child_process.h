// Starting a program without a shell and waiting for it: the one way the
// suite starts a child, for the command interpreter (klvupd3 starting
// kvinclud) and for kvbatch.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kalvo {

/// Whom a stop is meant for while the child runs.
enum class ChildStops {
  /// The child has the terminal, handed over to it: as system() does, this
  /// process ignores SIGINT and SIGQUIT until the child ended, so Ctrl-C
  /// and Ctrl-\ are the child's alone, and the child starts with those and
  /// SIGPIPE at their defaults (an ignored signal would stay ignored after
  /// exec) and no signal blocked.
  kChildHasTerminal,
  /// This process stays in charge: a stop signal that reaches it (see
  /// stop_signals.h) is passed on to the child, since a daemon's kill
  /// reaches only this process. The child inherits the signal state, with
  /// the handlers put back to their defaults by exec.
  kPassedOn,
};

struct ChildStart {
  /// The executable.
  std::string path;
  /// Its arguments, argv[0] first, each handed over exactly as written.
  std::vector<std::string> argv;
  /// The folder the child works in.
  std::string folder;
  ChildStops stops = ChildStops::kPassedOn;
  /// Descriptors of this process that become the child's standard input,
  /// output and error; -1 keeps this process's own.
  int input_fd = -1;
  int output_fd = -1;
  int error_fd = -1;
  /// Called once the start is under way, before the child is made, and
  /// after it ended or could not be made: the terminal is handed over and
  /// taken back. Not called when the start failed before that.
  std::function<void()> before;
  std::function<void()> after;
};

struct ChildResult {
  /// False when the program could not be started; `start_errno` says why.
  bool started = false;
  int start_errno = 0;
  /// True when the wait for the started program failed; its status is
  /// then unknown and `status` is 1.
  bool lost = false;
  /// Its exit status, or 128 + the signal that ended it, as a shell
  /// reports it.
  int status = 0;
  /// The signal that ended it, or 0.
  int signal = 0;
};

/// Starts the child `start` describes and waits for it. Standard input,
/// output and error are this process's unless `start` names others; what
/// this process wrote through stdio is flushed first, so the outputs stay
/// in order.
ChildResult RunChild(const ChildStart& start);

}  // namespace kalvo
