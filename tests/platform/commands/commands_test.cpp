#include "platform/commands/commands.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <sstream>

#include "platform/dos/scoped_time_zone.h"
#include "support/temp_folder.h"

namespace kalvo {
namespace {

std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

DirEntry Entry(const char* name, std::int64_t size, int hour, int minute) {
  DirEntry e;
  e.name = name;
  e.size = size;
  e.stamp.date = static_cast<std::uint16_t>(((1995 - 1980) << 9) | (3 << 5) | 7);
  e.stamp.time = static_cast<std::uint16_t>((hour << 11) | (minute << 5));
  return e;
}

TEST(DirListingTest, FileLinesInDosLayout) {
  EXPECT_EQ(DirListingLine(Entry("CONF0012.CFG", 1234, 16, 38)),
            "CONF0012 CFG         1,234 03-07-95   4:38p");
  EXPECT_EQ(DirListingLine(Entry("conf1.cfg", 5, 0, 5)),
            "CONF1    CFG             5 03-07-95  12:05a");
  EXPECT_EQ(DirListingLine(Entry("README", 1234567890, 12, 0)),
            "README       1,234,567,890 03-07-95  12:00p");
  EXPECT_EQ(DirListingLine(Entry("A.B", 0, 23, 59)), "A        B               0 03-07-95  11:59p");
}

TEST(DirListingTest, ListingOfAPatternWrittenToAFile) {
  ScopedTimeZone utc("UTC0");
  TempFolder dir;
  DosFiles files(dir / "PCB");
  files.MapDrive('C', dir.path());
  Commands commands(files);
  dir.Put("PCB/CONF0012.CFG", std::string(1234, 'x'));
  dir.Put("PCB/conf0003.cfg", "7 bytes");
  dir.Put("PCB/CONF1.CFG", "12345");
  dir.Put("PCB/CONF12345.CFG", "not 8.3");
  dir.Put("PCB/CONF0012.COL", "other extension");
  for (const char* name : {"CONF0012.CFG", "conf0003.cfg", "CONF1.CFG"})
    dir.Touch(std::string("PCB/") + name, 1797957511);  // 12-22-26 4:38p

  ASSERT_EQ(commands.DirListing("Conf????.cfg", "cfg.lst"), 0);
  std::vector<std::string> lines = SplitCrLf(dir.Get("PCB/cfg.lst"));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " Volume in drive C has no label");
  EXPECT_EQ(lines[2].substr(0, 25), " Volume Serial Number is ");
  EXPECT_EQ(lines[2].size(), 34u);
  EXPECT_EQ(lines[3], " Directory of C:\\PCB");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "CONF0003 CFG             7 12-22-26   4:38p");
  EXPECT_EQ(lines[6], "CONF0012 CFG         1,234 12-22-26   4:38p");
  EXPECT_EQ(lines[7], "CONF1    CFG             5 12-22-26   4:38p");
  EXPECT_EQ(lines[8], "        3 file(s)          1,246 bytes");
  EXPECT_EQ(lines[9].size(), 43u);
  EXPECT_EQ(lines[9].substr(32), " bytes free");
  // What the batch-file writer takes from a listed line: the eight
  // characters from "CONF", the padding of a short name included.
  EXPECT_EQ(lines[7].substr(lines[7].find("CONF"), 8), "CONF1   ");

  // No match: the header and "File not found"; a directory: all its files.
  ASSERT_EQ(commands.DirListing("KLV*.*", "EMPTY.LST"), 0);
  lines = SplitCrLf(dir.Get("PCB/EMPTY.LST"));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[5], "File not found");
  ASSERT_EQ(commands.DirListing("C:\\pcb", "ALL.LST"), 0);
  lines = SplitCrLf(dir.Get("PCB/ALL.LST"));
  ASSERT_EQ(lines.size(), 14u);  // 7 files, ALL.LST itself (empty so far) among them
  EXPECT_EQ(lines[5].substr(0, 12), "ALL      LST");
  EXPECT_EQ(lines[5].substr(12, 14), "             0");
  // Listed again over the listing of before: the output file is empty when
  // the directory is read, as DOS emptied it on opening.
  ASSERT_EQ(commands.DirListing("C:\\pcb", "ALL.LST"), 0);
  lines = SplitCrLf(dir.Get("PCB/ALL.LST"));
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[5].substr(12, 14), "             0");
}

class RunSiblingTest : public ::testing::Test {
 protected:
  RunSiblingTest() : files(dir.path()), commands(files) {
    commands.SetProgramDir(dir / "bin");
    commands.SetHandOver([this] { events += "before;"; }, [this] { events += "after;"; });
  }

  void Program(const std::string& name, const std::string& script, mode_t mode = 0755) {
    dir.Put("bin/" + name, script);
    ::chmod((dir / "bin/" + name).c_str(), mode);
  }

  TempFolder dir;
  DosFiles files;
  Commands commands;
  std::string events;
};

TEST_F(RunSiblingTest, RunsTheProgramBesideThisOneAndWaits) {
  Program("kvinclud", "#!/bin/sh\nprintf '%s|' \"$@\" > args.txt\nexit 3\n");
  EXPECT_EQ(commands.RunSibling("kvinclud", {"one", "two words", "$HOME;*"}), 3);
  // No shell between; the child works in the current directory.
  EXPECT_EQ(dir.Get("args.txt"), "one|two words|$HOME;*|");
  EXPECT_EQ(events, "before;after;");
}

TEST_F(RunSiblingTest, WhatCannotStartGivesMinusOne) {
  Program("plain", "#!/bin/sh\nexit 0\n", 0644);
  Program("broken", "#!/no/such/interpreter\n");
  Program("killed", "#!/bin/sh\nkill -9 $$\n");
  dir.Put("outside", "#!/bin/sh\nexit 0\n");
  ::chmod((dir / "outside").c_str(), 0755);
  EXPECT_EQ(commands.RunSibling("missing", {}), -1);
  EXPECT_EQ(commands.RunSibling("plain", {}), -1);
  EXPECT_EQ(commands.RunSibling("../outside", {}), -1);
  EXPECT_EQ(commands.RunSibling("..", {}), -1);
  EXPECT_EQ(commands.RunSibling("", {}), -1);
  EXPECT_EQ(events, "");
  EXPECT_EQ(commands.RunSibling("broken", {}), -1);
  EXPECT_EQ(events, "before;after;");                     // the terminal comes back either way
  EXPECT_EQ(commands.RunSibling("killed", {}), 128 + 9);  // started, ended by a signal
}

volatile sig_atomic_t g_caught = 0;
void Count(int) { g_caught = g_caught + 1; }

/// Sets `handler` for `signal` until the end of the scope.
class ScopedHandler {
 public:
  ScopedHandler(int signal, void (*handler)(int)) : signal_(signal) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, &old_);
  }
  ~ScopedHandler() { ::sigaction(signal_, &old_, nullptr); }

 private:
  int signal_;
  struct sigaction old_ {};
};

// Ctrl-C and Ctrl-\ while the program runs are meant for it alone: this
// program does not see them, and has its own handlers back afterwards.
TEST_F(RunSiblingTest, CtrlCWhileItRunsIsTheProgramsAlone) {
  g_caught = 0;
  ScopedHandler interrupt(SIGINT, Count);
  ScopedHandler quit(SIGQUIT, Count);
  Program("kvinclud", "#!/bin/sh\nkill -INT $PPID\nkill -QUIT $PPID\nexit 3\n");
  EXPECT_EQ(commands.RunSibling("kvinclud", {}), 3);
  EXPECT_EQ(g_caught, 0);
  ::raise(SIGINT);
  ::raise(SIGQUIT);
  EXPECT_EQ(g_caught, 2);
}

// The program starts with the signals that stop it at their defaults,
// whatever this program ignored or blocked: ignored, a signal would stay
// ignored after exec, and Ctrl-C would not stop it.
TEST_F(RunSiblingTest, TheProgramStartsWithDefaultSignals) {
  Program("kvinclud", "#!/bin/sh\nkill -$1 $$\nexit 0\n");
  for (int signal : {SIGINT, SIGQUIT, SIGPIPE}) {
    SCOPED_TRACE(signal);
    ScopedHandler ignored(signal, SIG_IGN);
    EXPECT_EQ(commands.RunSibling("kvinclud", {std::to_string(signal)}), 128 + signal);
  }
  sigset_t term, old;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  ::sigprocmask(SIG_BLOCK, &term, &old);
  EXPECT_EQ(commands.RunSibling("kvinclud", {std::to_string(SIGTERM)}), 128 + SIGTERM);
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace
}  // namespace kalvo
