/*
 * Runs a program for a test and collects how it ended, what it printed and its peak memory.
 * RunProgram prepares input, output files, arguments and environment, then forks a child that
 * turns into a separate launcher. The launcher writes short text lines into a report pipe, which
 * ReportReader reads against a deadline: first whether the program started, later how it ended.
 * Output goes to scratch files, read back once the launcher has been reaped. Scratch and OwnFds
 * release folder and descriptors on every return path.
 */
#include "support/program_run.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace kalvo {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A file that cannot be opened gives the same empty string as an empty file.
std::string ReadFile(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
      bytes.append(buffer, got);
    std::fclose(f);
  }
  return bytes;
}

// A single write may take just part of the bytes, so the loop goes on from `done`. A return of 0
// counts as failure, since retrying it could loop forever.
bool WriteAll(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

/// This process's environment with `changes` made.
std::vector<std::string> Environment(
    const std::map<std::string, std::optional<std::string>>& changes) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // The name is compared up to the first '='. With TERM mapped to nullopt, an inherited
    // "TERM=xterm" is dropped here and not added back below; with a value, the new entry replaces
    // it, so the name is not listed twice.
    if (!changes.contains(text.substr(0, text.find('=')))) env.push_back(text);
  }
  for (const auto& [name, value] : changes)
    if (value) env.push_back(name + "=" + *value);
  return env;
}

// The null-terminated array execve expects. The pointers lead into `texts`, which must outlive
// them and stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

/// The launcher's lines, read as they come, with a deadline.
class ReportReader {
 public:
  explicit ReportReader(int fd) : fd_(fd) {}
  /// The next line; empty at the end of the report or when `deadline`
  /// passes first (then `late` is set).
  std::string Line(Clock::time_point deadline, bool* late) {
    // The buffer is searched before the clock is checked, so a line that has already arrived is
    // returned even after the deadline. Each retry computes the time left afresh, so interruptions
    // by signals do not lengthen the wait.
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      // The time left is cut to whole milliseconds: 0.4 ms becomes 0 and counts as passed.
      if (left <= 0) {
        *late = true;
        return "";
      }
      struct pollfd wait {
        fd_, POLLIN, 0
      };
      const int ready = ::poll(&wait, 1, static_cast<int>(left));
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) continue;  // the deadline, seen above
      char chunk[256];
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      // At the end of the pipe, an unfinished line left in the buffer is dropped.
      if (n <= 0) return "";
      // One read may bring several lines or part of one; what follows the first newline stays for
      // the next call.
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_;
  std::string buffer_;
};

/// A scratch folder outside the program's folder for its standard input
/// and output, removed at the end.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "kalvo-run.XXXXXX").string();
    // mkdtemp replaces the X's in place. On failure `path_` stays empty, which made() reports and
    // the destructor takes as nothing to remove.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the other object still uses it.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  bool made() const { return !path_.empty(); }
  std::string operator/(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// Descriptors the runner opened, closed at the end.
struct OwnFds {
  std::vector<int> fds;
  int Keep(int fd) {
    // A failed open passes through unrecorded, so the caller can test the result for -1.
    if (fd >= 0) fds.push_back(fd);
    return fd;
  }
  ~OwnFds() {
    for (int fd : fds) ::close(fd);
  }
};

}  // namespace

std::string SuiteProgram(const std::string& name) {
  return std::string(KALVO_SUITE_BIN_DIR) + "/" + name;
}

std::vector<std::string> SuiteCommand(std::vector<std::string> command) {
  if (!command.empty()) command[0] = SuiteProgram(command[0]);
  return command;
}

ProgramEnd RunProgram(const ProgramStart& start) {
  ProgramEnd end;
  if (start.command.empty()) {
    end.why_not = "no program given";
    return end;
  }
  // Counted from here, so preparation and the launcher's start use up part of the limit too.
  const auto deadline = Clock::now() + std::chrono::seconds(start.seconds);
  Scratch scratch;
  if (!scratch.made()) {
    end.why_not = "no scratch folder for its input and output";
    return end;
  }
  // Declared after `scratch`, hence destroyed first: the files are closed before their folder is
  // removed.
  OwnFds own;
  // A descriptor from the test takes precedence over both the pipe and the file below.
  int input = start.input_fd;
  int input_file = -1;
  if (input < 0 && start.input_through_pipe) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
      end.why_not = std::string("no pipe: ") + std::strerror(errno);
      return end;
    }
    own.Keep(pipe[0]);
    // All of it in the pipe before the start, so no writer has to run
    // beside the program; the pipe grows to hold it.
    if (start.input.size() > 65536) ::fcntl(pipe[1], F_SETPIPE_SZ, start.input.size());
    const bool written = WriteAll(pipe[1], start.input);
    ::close(pipe[1]);
    if (!written) {
      end.why_not = "the input does not fit into a pipe";
      return end;
    }
    input = pipe[0];
  } else if (input < 0) {
    const std::string path = scratch / "input";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && WriteAll(fd, start.input);
    if (fd >= 0) ::close(fd);
    // Opened anew for reading, so the offset starts at 0. The child inherits this same open file,
    // which lets the offset show afterwards how far the program read.
    input = input_file = own.Keep(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!written || input < 0) {
      end.why_not = "its input could not be written";
      return end;
    }
  }
  const std::string output_path = scratch / "output";
  const std::string errors_path = scratch / "errors";
  const int output =
      start.output_fd >= 0
          ? start.output_fd
          : own.Keep(::open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  // Sharing one descriptor means sharing one file offset, which keeps the two streams in the order
  // written.
  const int errors =
      start.errors_apart
          ? own.Keep(::open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644))
          : output;
  int report[2];
  if (output < 0 || errors < 0 || ::pipe2(report, O_CLOEXEC) != 0) {
    end.why_not = "no file or pipe for its output";
    return end;
  }
  own.Keep(report[0]);

  // Everything the child needs is made before the fork: after it, the
  // child only calls what is safe in a copy of a threaded process.
  std::vector<std::string> argv_text = {KALVO_PROGRAM_LAUNCHER, std::to_string(report[1])};
  argv_text.insert(argv_text.end(), start.command.begin(), start.command.end());
  std::vector<char*> argv = Pointers(argv_text);
  std::vector<std::string> env_text = Environment(start.environment);
  std::vector<char*> envp = Pointers(env_text);
  const char* folder = start.folder.empty() ? nullptr : start.folder.c_str();
  const char kNoFolder[] = "no folder\n";

  const pid_t launcher = ::fork();
  if (launcher == 0) {
    ::dup2(input, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(errors, STDERR_FILENO);
    // Changing folder in the child leaves the test's own folder alone. The message takes the place
    // of the launcher's first line, and the parent recognises it below.
    if (folder != nullptr && ::chdir(folder) != 0) {
      [[maybe_unused]] ssize_t n = ::write(report[1], kNoFolder, sizeof kNoFolder - 1);
      ::_exit(126);
    }
    // The program starts as from a shell: no signal blocked or ignored
    // that the test itself blocks or ignores (a broken pipe, say).
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // An ignored signal stays ignored across execve, so the defaults have to be restored
    // explicitly.
    for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) ::signal(sig, SIG_DFL);
    // Nothing of the test's but the three standard streams: a pipe end
    // left open would keep a reader or a writer alive that the test
    // closed.
    ::close_range(3, static_cast<unsigned>(report[1]) - 1, 0);
    ::close_range(static_cast<unsigned>(report[1]) + 1, ~0U, 0);
    ::fcntl(report[1], F_SETFD, 0);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(report[1]);
  if (launcher < 0) {
    end.why_not = std::string("no fork: ") + std::strerror(errno);
    return end;
  }

  // The parent's write end is closed by now; otherwise a launcher that dies silently would give no
  // end of file, just a wait until the deadline.
  ReportReader reader(report[0]);
  bool late = false;
  const std::string first = reader.Line(deadline, &late);
  pid_t program = 0;
  if (first.starts_with("started ")) {
    end.started = true;
    program = static_cast<pid_t>(std::atol(first.c_str() + 8));
    // Runs on this thread: a slow callback uses up the time limit but is not interrupted by it.
    if (start.while_running) start.while_running(program);
    std::string last = reader.Line(deadline, &late);
    // The program is killed rather than the launcher, which can then still report the status and
    // peak memory; it gets ten more seconds for that.
    if (late) {
      ::kill(program, SIGKILL);
      end.timed_out = true;
      last = reader.Line(Clock::now() + std::chrono::seconds(10), &late);
    }
    std::istringstream fields(last);
    std::string word;
    int wait_status = 0;
    if (fields >> word >> wait_status >> end.peak_rss_kb && word == "ended") {
      // The status is in wait's encoding: "ended 768 1500" means exit status 3 (768 = 3 * 256) and
      // a peak of 1500 kB, while "ended 9 1500" means killed by signal 9.
      if (WIFEXITED(wait_status)) end.status = WEXITSTATUS(wait_status);
      if (WIFSIGNALED(wait_status)) end.signal = WTERMSIG(wait_status);
    } else {
      end.why_not = "the launcher gave no end";
    }
  } else if (first.starts_with("failed ")) {
    // The number after "failed " is an errno value: "failed 2" reads as "No such file or
    // directory".
    end.why_not = "cannot run " + start.command[0] + ": " + std::strerror(std::atoi(&first[7]));
  } else if (first == "no folder") {
    end.why_not = "cannot change into " + start.folder;
  } else {
    end.why_not = "the launcher " KALVO_PROGRAM_LAUNCHER " did not start it";
    // Without this, the wait below could block on a launcher that hangs.
    if (late) ::kill(launcher, SIGKILL);
  }
  int launcher_status = 0;
  while (::waitpid(launcher, &launcher_status, 0) < 0 && errno == EINTR) {
  }
  // After a program took 3 of the 6 bytes "abcdef", the shared offset stands at 3. Bytes a program
  // read ahead into its own buffer count as well.
  if (input_file >= 0) end.input_read = static_cast<long>(::lseek(input_file, 0, SEEK_CUR));
  if (start.output_fd < 0) end.output = ReadFile(output_path);
  if (start.errors_apart) end.errors = ReadFile(errors_path);
  return end;
}

}  // namespace kalvo
