#include "platform/commands/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/commands/stop_signals.h"

namespace kalvo {

namespace {

void SetHandler(int signal, void (*handler)(int), struct sigaction* old = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, old);
}

/// While a child that has the terminal runs, Ctrl-C and Ctrl-\ are its
/// own: this process ignores them, and takes its handlers back after.
class KeyboardSignalsLeftToChild {
 public:
  explicit KeyboardSignalsLeftToChild(ChildStops stops)
      : active_(stops == ChildStops::kChildHasTerminal) {
    if (!active_) return;
    SetHandler(SIGINT, SIG_IGN, &old_int_);
    SetHandler(SIGQUIT, SIG_IGN, &old_quit_);
  }
  void Restore() {
    if (!active_) return;
    active_ = false;
    ::sigaction(SIGINT, &old_int_, nullptr);
    ::sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  ~KeyboardSignalsLeftToChild() { Restore(); }

 private:
  bool active_;
  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
};

[[noreturn]] void ExecInChild(const ChildStart& start, char* const argv[], int report_fd) {
  if (start.stops == ChildStops::kChildHasTerminal) {
    SetHandler(SIGINT, SIG_DFL);
    SetHandler(SIGQUIT, SIG_DFL);
    SetHandler(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
  }
  // dup2 leaves the new descriptor open across exec, whatever the flags of
  // the one it copies.
  const int redirections[][2] = {{start.input_fd, STDIN_FILENO},
                                 {start.output_fd, STDOUT_FILENO},
                                 {start.error_fd, STDERR_FILENO}};
  for (const auto& [from, to] : redirections) {
    if (from < 0 || from == to) continue;
    if (::dup2(from, to) < 0) {
      const int e = errno;
      const ssize_t ignored = ::write(report_fd, &e, sizeof e);
      (void)ignored;
      ::_exit(127);
    }
  }
  if (::chdir(start.folder.c_str()) == 0) ::execv(start.path.c_str(), argv);
  const int e = errno;
  const ssize_t ignored = ::write(report_fd, &e, sizeof e);
  (void)ignored;
  ::_exit(127);
}

/// Waits for `pid`; with `pass_stops`, passes each stop signal that
/// arrives on to it. Returns its wait status, or -1 when the wait failed.
int Wait(pid_t pid, bool pass_stops) {
  int wstatus = 0;
  for (;;) {
    if (pass_stops) {
      if (const int signal = stop_signals::TakePending()) ::kill(pid, signal);
    }
    const pid_t r = ::waitpid(pid, &wstatus, 0);
    if (r == pid) return wstatus;
    if (r < 0 && errno != EINTR) return -1;
  }
}

/// Waits for the started child `pid`; `report_fd` tells whether its exec
/// worked.
void Finish(pid_t pid, int report_fd, ChildStops stops, ChildResult* result) {
  int exec_errno = 0;
  ssize_t n;
  do {
    n = ::read(report_fd, &exec_errno, sizeof exec_errno);
  } while (n < 0 && errno == EINTR);
  const int wstatus = Wait(pid, stops == ChildStops::kPassedOn);
  if (n > 0) {
    result->start_errno = exec_errno;
    return;
  }
  result->started = true;
  if (wstatus < 0) {
    result->lost = true;
    result->status = 1;
  } else if (WIFEXITED(wstatus)) {
    result->status = WEXITSTATUS(wstatus);
  } else if (WIFSIGNALED(wstatus)) {
    result->signal = WTERMSIG(wstatus);
    result->status = 128 + result->signal;
  }
}

}  // namespace

ChildResult RunChild(const ChildStart& start) {
  ChildResult result;
  std::vector<char*> argv;
  for (const std::string& arg : start.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // A pipe that closes on exec tells whether the exec worked.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    result.start_errno = errno;
    return result;
  }
  std::fflush(nullptr);
  if (start.before) start.before();
  {
    KeyboardSignalsLeftToChild keyboard_signals(start.stops);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(report[0]);
      ExecInChild(start, argv.data(), report[1]);
    }
    const int fork_errno = errno;
    ::close(report[1]);
    if (pid < 0) {
      result.start_errno = fork_errno;
    } else {
      Finish(pid, report[0], start.stops, &result);
    }
    ::close(report[0]);
  }
  if (start.after) start.after();
  return result;
}

}  // namespace kalvo
