// A program of the suite run as a child process in a folder, with its
// standard input from a text and its output thrown away, and what the
// system says of it afterwards.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace kalvo {

struct ChildEnd {
  int status = 0;        ///< as waitpid gives it
  long peak_rss_kb = 0;  ///< the child's peak resident memory
  bool exited() const { return WIFEXITED(status); }
  int exit_status() const { return WEXITSTATUS(status); }
};

/// Starts `program` (a path) with `args` in `folder`; `input` is written to
/// a file given as its standard input. `while_running` is called with the
/// child's pid before the wait (to signal it, say).
inline ChildEnd RunChild(const std::string& folder, const std::string& program,
                         const std::vector<std::string>& args, const std::string& input = "",
                         const std::function<void(pid_t)>& while_running = {}) {
  const std::string input_file = folder + "/.stdin";
  int in = ::open(input_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in >= 0) {
    if (::write(in, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
      // the child then reads a shorter input
    }
    ::close(in);
  }
  ChildEnd end;
  pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    int stdin_fd = ::open(input_file.c_str(), O_RDONLY);
    int null_fd = ::open("/dev/null", O_WRONLY);
    ::dup2(stdin_fd, STDIN_FILENO);
    ::dup2(null_fd, STDOUT_FILENO);
    ::dup2(null_fd, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  if (child < 0) return end;
  if (while_running) while_running(child);
  struct rusage usage {};
  ::wait4(child, &end.status, 0, &usage);
  end.peak_rss_kb = usage.ru_maxrss;
  return end;
}

}  // namespace kalvo
