// The small process between a test and the program it runs. A child
// forked from a test starts with the test's resident memory, and the peak
// the kernel reports for it counts that memory in; forked from this
// process instead, the program's peak is its own (plus this process's few
// pages).
//
//   program_launcher REPORT_FD PROGRAM [ARG...]
//
// Lines on REPORT_FD: "started PID" once PROGRAM runs (or "failed ERRNO"
// when it cannot be started), then "ended WAIT_STATUS PEAK_KB".
#include <errno.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Report(int fd, const char* line) {
  for (std::size_t done = 0, size = std::strlen(line); done < size;) {
    const ssize_t n = ::write(fd, line + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 125;
  const int report = std::atoi(argv[1]);
  ::fcntl(report, F_SETFD, FD_CLOEXEC);
  // The exec's error comes back through a pipe that a successful exec closes.
  int exec_error[2];
  if (::pipe2(exec_error, O_CLOEXEC) != 0) return 125;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(exec_error[0]);
    ::execvp(argv[2], argv + 2);
    const int error = errno;
    [[maybe_unused]] ssize_t n = ::write(exec_error[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(exec_error[1]);
  char line[96];
  if (child < 0) {
    std::snprintf(line, sizeof line, "failed %d\n", errno);
    Report(report, line);
    return 125;
  }
  int error = 0;
  ssize_t got;
  while ((got = ::read(exec_error[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  const bool failed = got == static_cast<ssize_t>(sizeof error);
  std::snprintf(line, sizeof line, failed ? "failed %d\n" : "started %d\n",
                failed ? error : static_cast<int>(child));
  Report(report, line);
  int status = 0;
  struct rusage usage {};
  while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  if (failed) return 125;
  std::snprintf(line, sizeof line, "ended %d %ld\n", status, usage.ru_maxrss);
  Report(report, line);
  return 0;
}
