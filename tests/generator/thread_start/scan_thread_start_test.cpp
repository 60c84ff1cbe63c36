// A forced run whose scan threads cannot all start: it goes on with the
// workers that started, or on its own thread when none did, and leaves
// the screen, the exit status and the files of a run on one thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "board_fixture.h"
#include "failing_thread_start.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kDirectories = 30;

struct ThreadStartCase {
  const char* name;
  int threads;            // the workers the run plans
  std::set<int> failing;  // the thread starts that fail, the first is 1
};

void PrintTo(const ThreadStartCase& c, std::ostream* out) { *out << c.name; }

class ScanThreadStartTest : public BoardTest,
                            public ::testing::WithParamInterface<ThreadStartCase> {
 protected:
  void TearDown() override { FailThreadStarts({}); }

  /// More directories than the workers may run ahead of the run, of
  /// several sizes, one of them missing.
  void MakeBoard() {
    fs::remove_all(root_);
    fs::create_directories(fs::path(root_) / "HEADS");
    std::string config = "Board\r\nMENU,HEADS\\\r\n";
    for (int dir = 1; dir <= kDirectories; ++dir) {
      std::string name = "DIR" + std::to_string(dir);
      config += std::to_string(dir) + "," + name + ",000000000000,0,0,Area " + name + "\r\n";
      if (dir == 17) continue;  // missing
      std::string text = "@X0E  Heading\r\n";
      for (int entry = 0; entry < dir * 40; ++entry) {
        std::string size = std::to_string(dir * 1000 + entry);
        text += "FILE" + std::to_string(1000 + entry) + ".ZIP" +
                std::string(13 - size.size(), ' ') + size + "  01-02-94  file\r\n";
      }
      Put(name, text);
      Touch(name, 1994, 3, 5, 14, 7, 32);
    }
    Put("CONF0012.CFG", config);
    Put("MENU", "old menu");
  }

  /// A forced run on a fresh board: its status, its screen and every file.
  std::string ForcedRun(int threads) {
    MakeBoard();
    host_ = std::make_unique<HeadlessPlatform>(root_);
    std::string result =
        "status " + std::to_string(RunKalvo30(host_->platform(), "CONF0012.CFG/F", threads)) + "\n";
    for (int row = 1; row <= 25; ++row) {
      result += Row(row) + "\n";
      for (int col = 1; col <= 80; ++col) {
        const Cell& cell = At(row, col);
        result += static_cast<char>('A' + cell.fg);
        result += static_cast<char>('a' + cell.bg);
      }
      result += "\n";
    }
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      if (!entry.is_regular_file()) continue;
      std::string rel = fs::relative(entry.path(), root_).string();
      files[rel] = Get(rel);
    }
    for (const auto& [name, bytes] : files) result += "== " + name + "\n" + bytes + "\n";
    return result;
  }
};

TEST_P(ScanThreadStartTest, RunGoesOnAsOnOneThread) {
  const std::string alone = ForcedRun(0);
  ASSERT_EQ(alone.rfind("status 0\n", 0), 0u) << alone;
  ASSERT_NE(alone.find("== HEADS/KLV0012.030"), std::string::npos);

  FailThreadStarts(GetParam().failing);
  const std::string result = ForcedRun(GetParam().threads);
  // The run did try to start its workers, and a start failed.
  EXPECT_GE(ThreadStartsTried(), *GetParam().failing.begin());
  EXPECT_GE(ThreadStartsFailed(), 1);
  EXPECT_EQ(result, alone);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanThreadStartTest,
    ::testing::Values(ThreadStartCase{"FirstOfFour", 4, {1}},
                      ThreadStartCase{"MiddleOfFour", 4, {3}}, ThreadStartCase{"OnlyOne", 1, {1}},
                      ThreadStartCase{"EveryOneOfEight", 8, {1, 2, 3, 4, 5, 6, 7, 8}}),
    [](const ::testing::TestParamInfo<ThreadStartCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kalvo::testing
