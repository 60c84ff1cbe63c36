// The real kvinclud, run the way a script or another program runs it: the
// answers come from a pipe and nobody watches the screen.
#include <unistd.h>

#include "inserter_fixture.h"
#include "support/program_run.h"

namespace kalvo {
namespace {

using PipedRunTest = InserterTest;

/// kvinclud in `folder`, its answers `input` in a pipe.
ProgramEnd RunInserter(const std::string& folder, const std::string& input) {
  return RunProgram(ProgramStart({KVINCLUD_PATH}).In(folder).PipedInput(input).ErrorsApart());
}

TEST_F(PipedRunTest, SpaceAnd9999RunEveryConfigurationFile) {
  Put("DRIVES.CFG", "D:=" + Host("d") + "\r\n");
  Put("CONF0000.CFG", "BBS\r\nMENU0,D:\\HDRS\\\r\n1,D:\\DIR1,0,0,0,A\r\n");
  Put("CONF0012.CFG", "BBS\r\nMENU12,D:\\HDRS\\\r\n1,D:\\GAMES1,0,0,0,A\r\n");
  Put("d/DIR1", "Title\r\n" + Entry("GAMES.ZIP", "1234", "A game") + "\r\n");
  const ProgramEnd end = RunInserter(root_, " 9999\r");
  ASSERT_TRUE(end.ExitedByItself()) << end.why_not;
  EXPECT_EQ(end.status, 0) << end.errors;
  EXPECT_EQ(Get("d/DIR1"),
            "%D:\\HDRS\\KLV0000.001\r\n" + Entry("GAMES.ZIP", "1234", "A game") + "\r\n");
  EXPECT_EQ(Get("d/GAMES1"), "%D:\\HDRS\\KLV0012.001\r\n");
  EXPECT_EQ(end.errors, "");
}

// A script for kvinclud and the program after it, written to the pipe at
// once: kvinclud takes its own answers and leaves the rest in the pipe.
TEST_F(PipedRunTest, WhatFollowsItsAnswersStaysInThePipe) {
  Put("CONF0000.CFG", "BBS\r\nMENU0,HDRS\\\r\n1,DIR1,0,0,0,A\r\n");
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const std::string script = " 9999\rYN\r rest\r\n";
  ASSERT_EQ(::write(pipe[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
  ::close(pipe[1]);
  const ProgramEnd end =
      RunProgram(ProgramStart({KVINCLUD_PATH}).In(Host("")).InputFrom(pipe[0]).ErrorsApart());
  std::string rest(64, '\0');
  const ssize_t got = ::read(pipe[0], rest.data(), rest.size());
  rest.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  ::close(pipe[0]);
  ASSERT_TRUE(end.ExitedByItself()) << end.why_not;
  EXPECT_EQ(end.status, 0) << end.errors;
  EXPECT_EQ(Get("DIR1"), "%HDRS\\KLV0000.001\r\n");
  EXPECT_EQ(rest, "YN\r rest\r\n");
}

TEST_F(PipedRunTest, InputEndingAtTheFieldEndsWithAMessage) {
  Put("CONF0000.CFG", "BBS\r\nMENU0,HDRS\\\r\n1,DIR1,0,0,0,A\r\n");
  const ProgramEnd end = RunInserter(root_, " 99");
  ASSERT_TRUE(end.ExitedByItself()) << end.why_not;
  EXPECT_NE(end.status, 0);
  EXPECT_NE(end.errors, "");
  EXPECT_FALSE(Exists("DIR1"));
}

TEST_F(PipedRunTest, ReportsEachDirectoryAndExplainsTheBypassOnStandardError) {
  Put("DRIVES.CFG", "D:=" + Host("d") + "\r\n");
  Put("CONF0012.CFG", Lines({"BBS", "MENU12,D:\\HDRS\\", "1,D:\\DIR1,0,0,0,A", "2,D:\\NEW,0,0,0,B",
                             "3,D:\\GONE\\DIR3,0,0,0,C"}));
  Put("d/DIR1", Lines({"Title", Entry("GAMES.ZIP", "1234", "A game")}));
  const ProgramEnd end = RunProgram(ProgramStart({KVINCLUD_PATH})
                                        .In(root_)
                                        .PipedInput(" 12\r")
                                        .Env("TERM", "dumb")
                                        .ErrorsApart());
  ASSERT_TRUE(end.ExitedByItself()) << end.why_not;
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.output,
            "Conference 0012 directory 001 D:\\DIR1: rewritten\n"
            "Conference 0012 directory 002 D:\\NEW: created\n"
            "Conference 0012 directory 003 D:\\GONE\\DIR3: bypassed (error 76)\n"
            "kvinclud: 3 directories: 1 rewritten, 1 created, 1 bypassed\n");
  // The screen said "Error ( 76 )"; standard error says which folder.
  EXPECT_EQ(end.errors, "kvinclud: error 76 on D:\\GONE\\DIR3 (Linux path " + Host("d") +
                            "/GONE/DIR3): the folder " + Host("d") + "/GONE does not exist\n");
}

}  // namespace
}  // namespace kalvo
