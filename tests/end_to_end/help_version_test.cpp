// "--help" and "--version" on every program of the suite, as a Linux user
// tries them first: an answer on standard output, status 0, and nothing
// else done: no key read, no file written, no message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Programs() {
  std::vector<std::string> names;
  std::istringstream list(KALVO_PROGRAMS);
  for (std::string name; list >> name;) names.push_back(name);
  return names;
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  off_t keys_read = -1;  ///< bytes the program took from standard input
};

/// Runs `program argument` in the empty folder "cwd" of `scratch`, with a
/// file of keys on standard input (its shared offset tells how much was
/// read).
Outcome RunInEmptyFolder(const kalvo::TempFolder& scratch, const std::string& program,
                         const std::string& argument) {
  const std::string cwd = scratch.MakeFolder("cwd");
  const std::string keys = scratch.Put("keys.txt", " 9999\r\r\rYY\r");
  const int in = ::open(keys.c_str(), O_RDONLY);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (scratch / "out.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (scratch / "err.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  const std::string path = std::string(KALVO_BIN_DIR) + "/" + program;
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
  Outcome outcome;
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) == 0) {
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    outcome.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  outcome.keys_read = ::lseek(in, 0, SEEK_CUR);
  ::close(in);
  outcome.out = scratch.Get("out.txt");
  outcome.err = scratch.Get("err.txt");
  return outcome;
}

TEST(HelpVersionTest, EveryProgramAnswersAndDoesNothingElse) {
  for (const std::string& program : Programs()) {
    for (const std::string argument : {"--help", "--version"}) {
      SCOPED_TRACE(program + " " + argument);
      kalvo::TempFolder scratch;
      const Outcome outcome = RunInEmptyFolder(scratch, program, argument);
      EXPECT_EQ(outcome.status, 0);
      EXPECT_EQ(outcome.err, "");
      EXPECT_EQ(outcome.keys_read, 0);
      EXPECT_TRUE(fs::is_empty(scratch / "cwd"));  // nothing written
      if (argument == "--version") {
        EXPECT_EQ(outcome.out, program + " (Kalvo) " KALVO_VERSION "\n");
      } else {
        EXPECT_EQ(outcome.out.rfind("Usage: " + program, 0), 0u) << outcome.out;
        EXPECT_NE(outcome.out.find("Exit status"), std::string::npos);
      }
    }
  }
}

}  // namespace
