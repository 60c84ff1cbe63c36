// Runs one of the suite's real programs on a copy of the example board,
// headless, with a time limit: a program that hangs is killed and the
// run says so, one that dies of a signal says which.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace kalvo::robustness {

inline std::string ReadWholeFile(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
    std::fclose(f);
  }
  return bytes;
}

struct ProgramRun {
  bool timed_out = false;
  int signal = 0;      ///< the signal that ended it, 0 when it exited
  int status = -1;     ///< its exit status when it exited
  std::string output;  ///< standard output and standard error
  /// The most memory it held, as last seen while it ran (0 when it ended
  /// before it was looked at).
  long max_rss_kb = 0;
  bool ExitedByItself() const { return !timed_out && signal == 0; }
};

/// Runs `args[0]` from the build's bin folder in `folder` with `input` on
/// standard input; kills it after `seconds`.
inline ProgramRun RunProgram(const std::string& folder, const std::vector<std::string>& args,
                             const std::string& input = "", int seconds = 20) {
  // Standard input and output live outside `folder`, which may be a full disk.
  auto scratch = [](const char* what) {
    std::string path =
        std::filesystem::temp_directory_path().string() + "/kalvo-" + what + ".XXXXXX";
    int fd = ::mkstemp(path.data());
    if (fd >= 0) ::close(fd);
    return path;
  };
  const std::string in_path = scratch("stdin");
  const std::string out_path = scratch("stdout");
  {
    int fd = ::open(in_path.c_str(), O_WRONLY | O_TRUNC);
    if (fd >= 0) {
      [[maybe_unused]] auto written = ::write(fd, input.data(), input.size());
      ::close(fd);
    }
  }
  std::vector<std::string> argv_text = args;
  argv_text[0] = std::string(KALVO_BIN_DIR) + "/" + args[0];
  pid_t pid = ::fork();
  if (pid == 0) {
    int in = ::open(in_path.c_str(), O_RDONLY);
    int out = ::open(out_path.c_str(), O_WRONLY | O_TRUNC);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    for (std::string& arg : argv_text) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ProgramRun run;
  int wait_status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  const std::string proc = "/proc/" + std::to_string(pid);
  std::error_code ignored;
  while (::waitpid(pid, &wait_status, WNOHANG) == 0) {
    // The high-water mark of the program itself: the forked test process's
    // memory before the exec is not the program's (the rusage figure of
    // wait4 would include it).
    if (std::filesystem::read_symlink(proc + "/exe", ignored) == argv_text[0]) {
      std::string status = ReadWholeFile(proc + "/status");
      std::size_t at = status.find("VmHWM:");
      if (at != std::string::npos) run.max_rss_kb = std::atol(status.c_str() + at + 6);
    }
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wait_status, 0);
      run.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!run.timed_out && WIFSIGNALED(wait_status)) run.signal = WTERMSIG(wait_status);
  if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
  run.output = ReadWholeFile(out_path);
  std::filesystem::remove(in_path, ignored);
  std::filesystem::remove(out_path, ignored);
  return run;
}

/// Copies the example board into `folder`, with an empty header folder and
/// drive C: mapped onto the copy.
inline void CopyExampleBoard(const std::string& folder) {
  namespace fs = std::filesystem;
  fs::copy(KALVO_EXAMPLE_BOARD, folder, fs::copy_options::recursive);
  fs::create_directories(folder + "/PCB/HEADS");
  FILE* drives = std::fopen((folder + "/DRIVES.CFG").c_str(), "wb");
  std::fprintf(drives, "C:=%s\r\n", folder.c_str());
  std::fclose(drives);
}

/// Every file under `folder` by its path relative to it.
inline std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           folder, std::filesystem::directory_options::skip_permission_denied)) {
    std::error_code error;  // a link that loops is no file
    if (!entry.is_regular_file(error)) continue;
    // Relative by the names alone: a link keeps its own name, not the one
    // of the file it leads to.
    std::string rel = entry.path().lexically_relative(folder).string();
    files[rel] = ReadWholeFile(entry.path());
  }
  return files;
}

}  // namespace kalvo::robustness
