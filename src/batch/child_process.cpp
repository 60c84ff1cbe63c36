/*
 * Starts a program by fork and exec and learns through a close-on-exec pipe whether that worked.
 * RunChild makes the pipe, forks and reads the pipe to its end; ExecInChild is the child's side
 * and writes an errno there if chdir or execv fails. WaitPassingSignals then waits for the child
 * and sends it the signals that stop_signals holds as pending, which needs the handlers installed
 * beforehand.
 */
#include "batch/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "batch/stop_signals.h"

namespace kalvo {

namespace {

/// The name the program sees as argv[0]: the last part of its path.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void ExecInChild(const std::string& path, const std::string& name,
                              const std::string& command_tail, const std::string& folder,
                              int report_fd) {
  // A tail "A B" gives argv {name, "A B", null}: one argument, its blank kept.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(name.c_str()));
  if (!command_tail.empty()) argv.push_back(const_cast<char*>(command_tail.c_str()));
  argv.push_back(nullptr);
  if (::chdir(folder.c_str()) == 0) ::execv(path.c_str(), argv.data());
  // Taken before the write, which may change errno.
  const int e = errno;
  const ssize_t ignored = ::write(report_fd, &e, sizeof e);
  (void)ignored;
  ::_exit(127);
}

/// Waits for `pid`, passing each stop signal that arrives on to it.
int WaitPassingSignals(pid_t pid) {
  int wstatus = 0;
  for (;;) {
    if (const int signal = stop_signals::TakePending()) ::kill(pid, signal);
    const pid_t r = ::waitpid(pid, &wstatus, 0);
    if (r == pid) return wstatus;
    // EINTR means a handler ran: the next round passes its signal on. Any other error ends the
    // wait with -1.
    if (r < 0 && errno != EINTR) return -1;
  }
}

}  // namespace

ChildResult RunChild(const std::string& path, const std::string& command_tail,
                     const std::string& folder) {
  ChildResult result;
  // A pipe that closes on exec tells whether the exec worked.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    result.start_errno = errno;
    return result;
  }
  std::fflush(nullptr);
  const std::string name = BaseName(path);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    ExecInChild(path, name, command_tail, folder, report[1]);
  }
  // The close below may change errno.
  const int fork_errno = errno;
  ::close(report[1]);
  if (pid < 0) {
    ::close(report[0]);
    result.start_errno = fork_errno;
    return result;
  }

  int exec_errno = 0;
  ssize_t n;
  do {
    // Gives 0 bytes once exec has closed the child's write end, or the errno it sent. The parent's
    // own write end must be closed by now, or the read would never end.
    n = ::read(report[0], &exec_errno, sizeof exec_errno);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  // Also reaps a child whose exec failed; its status 127 is then dropped.
  const int wstatus = WaitPassingSignals(pid);
  if (n > 0) {
    result.start_errno = exec_errno;
    return result;
  }
  result.started = true;
  if (wstatus < 0) {
    result.status = 1;
  } else if (WIFEXITED(wstatus)) {
    result.status = WEXITSTATUS(wstatus);
  } else if (WIFSIGNALED(wstatus)) {
    result.signal = WTERMSIG(wstatus);
    // SIGINT (2) gives 130.
    result.status = 128 + result.signal;
  }
  return result;
}

}  // namespace kalvo
