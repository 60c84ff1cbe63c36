// The real kvinclud, run the way a script or another program runs it: the
// answers come from a pipe and nobody watches the screen.
#include <sys/wait.h>

#include <cstdlib>

#include "inserter_fixture.h"

namespace kalvo {
namespace {

using PipedRunTest = InserterTest;

TEST_F(PipedRunTest, SpaceAnd9999RunEveryConfigurationFile) {
  Put("DRIVES.CFG", "D:=" + Host("d") + "\r\n");
  Put("CONF0000.CFG", "BBS\r\nMENU0,D:\\HDRS\\\r\n1,D:\\DIR1,0,0,0,A\r\n");
  Put("CONF0012.CFG", "BBS\r\nMENU12,D:\\HDRS\\\r\n1,D:\\GAMES1,0,0,0,A\r\n");
  Put("d/DIR1", "Title\r\n" + Entry("GAMES.ZIP", "1234", "A game") + "\r\n");
  std::string command =
      "cd '" + root_ + "' && printf ' 9999\\r' | '" KVINCLUD_PATH "' >out.txt 2>err.txt";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Get("err.txt");
  EXPECT_EQ(Get("d/DIR1"),
            "%D:\\HDRS\\KLV0000.001\r\n" + Entry("GAMES.ZIP", "1234", "A game") + "\r\n");
  EXPECT_EQ(Get("d/GAMES1"), "%D:\\HDRS\\KLV0012.001\r\n");
  EXPECT_EQ(Get("err.txt"), "");
}

// A script for kvinclud and the program after it, written to the pipe at
// once: kvinclud takes its own answers and leaves the rest in the pipe.
TEST_F(PipedRunTest, WhatFollowsItsAnswersStaysInThePipe) {
  Put("CONF0000.CFG", "BBS\r\nMENU0,HDRS\\\r\n1,DIR1,0,0,0,A\r\n");
  Put("script.txt", " 9999\rYN\r rest\r\n");
  std::string command = "cd '" + Host("") +
                        "' && cat script.txt | ('" KVINCLUD_PATH
                        "' >out.txt 2>err.txt; cat >rest.txt)";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Get("err.txt");
  EXPECT_EQ(Get("DIR1"), "%HDRS\\KLV0000.001\r\n");
  EXPECT_EQ(Get("rest.txt"), "YN\r rest\r\n");
}

TEST_F(PipedRunTest, InputEndingAtTheFieldEndsWithAMessage) {
  Put("CONF0000.CFG", "BBS\r\nMENU0,HDRS\\\r\n1,DIR1,0,0,0,A\r\n");
  std::string command =
      "cd '" + root_ + "' && printf ' 99' | '" KVINCLUD_PATH "' >out.txt 2>err.txt";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(Get("err.txt"), "");
  EXPECT_FALSE(Exists("DIR1"));
}

TEST_F(PipedRunTest, ReportsEachDirectoryAndExplainsTheBypassOnStandardError) {
  Put("DRIVES.CFG", "D:=" + Host("d") + "\r\n");
  Put("CONF0012.CFG", Lines({"BBS", "MENU12,D:\\HDRS\\", "1,D:\\DIR1,0,0,0,A", "2,D:\\NEW,0,0,0,B",
                             "3,D:\\GONE\\DIR3,0,0,0,C"}));
  Put("d/DIR1", Lines({"Title", Entry("GAMES.ZIP", "1234", "A game")}));
  std::string command =
      "cd '" + root_ + "' && printf ' 12\\r' | TERM=dumb '" KVINCLUD_PATH "' >out.txt 2>err.txt";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(Get("out.txt"),
            "Conference 0012 directory 001 D:\\DIR1: rewritten\n"
            "Conference 0012 directory 002 D:\\NEW: created\n"
            "Conference 0012 directory 003 D:\\GONE\\DIR3: bypassed (error 76)\n"
            "kvinclud: 3 directories: 1 rewritten, 1 created, 1 bypassed\n");
  // The screen said "Error ( 76 )"; standard error says which folder.
  EXPECT_EQ(Get("err.txt"), "kvinclud: error 76 on D:\\GONE\\DIR3 (Linux path " + Host("d") +
                                "/GONE/DIR3): the folder " + Host("d") + "/GONE does not exist\n");
}

}  // namespace
}  // namespace kalvo
