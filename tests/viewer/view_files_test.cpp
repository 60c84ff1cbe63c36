#include "viewer/view_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kalvo {
namespace {

class ViewFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kvview_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::string dir_;
};

TEST_F(ViewFilesTest, AMissingFileIsReportedAndTheOthersAreShown) {
  std::string first = Write("DIR1", "@X1Fone\r\n");
  std::string last = Write("KLV0000.001", "three");
  std::filesystem::create_directory(dir_ + "/HEADS");
  std::ostringstream out, err;

  int status =
      ViewFiles({first, dir_ + "/MISSING", dir_ + "/HEADS", last}, RenderMode::kPlain, out, err);

  EXPECT_EQ(status, 1);
  EXPECT_EQ(out.str(), "one\nthree\n");
  EXPECT_EQ(err.str(), "kvview: " + dir_ + "/MISSING: No such file or directory\nkvview: " + dir_ +
                           "/HEADS: Is a directory\n");
}

TEST_F(ViewFilesTest, NoFileNamedShowsTheUsage) {
  std::ostringstream out, err;
  EXPECT_EQ(ViewFiles({}, RenderMode::kColour, out, err), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("Usage: kvview FILE..."), std::string::npos);
}

// The program itself, with its output in a pipe: plain text, no escape
// codes, and the status of a missing file.
TEST_F(ViewFilesTest, TheProgramPrintsPlainTextIntoAPipe) {
  std::string menu = Write("DIR", "@X00@X07@CLS@@XFF@X1F\xC9\xCD\xBB@X07\r\n\x1A");
  std::string command =
      std::string("'") + KVVIEW_PATH + "' '" + menu + "' '" + dir_ + "/NONE' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[256];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  int status = pclose(pipe);

  EXPECT_EQ(out, "╔═╗\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace kalvo
