// kvsite holds no directory, no files.json and no new.html in memory: on a
// board of 300,000 entries, every one of them new, it stays under 32 MB.
#include <fstream>

#include "site/site_fixture.h"
#include "support/program_run.h"

namespace kalvo::site_test {
namespace {

constexpr long kMemoryLimitKb = 32L << 10;
constexpr int kDirectories = 10;
constexpr int kEntriesEach = 30000;

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer keeps freed blocks aside (256 MB of them) to catch
// a use after free: what the run holds cannot be told from that.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

ProgramEnd RunSite(const std::string& folder) {
  return RunProgram(ProgramStart(SuiteCommand({"kvsite", "--new-days=99999"})).In(folder));
}

TEST(BoundedMemory, ABigBoardStaysUnder32Megabytes) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's memory is not the program's";
  TempFolder board;
  std::string config = "Big\r\nMENU,\r\n";
  for (int d = 1; d <= kDirectories; ++d) {
    config += std::to_string(d) + ",DIR" + std::to_string(d) + ",000000000000,0,0,Many\r\n";
    std::ofstream dir(board / ("DIR" + std::to_string(d)), std::ios::binary);
    for (int i = 0; i < kEntriesEach; ++i) {
      dir << EntryLine("F" + std::to_string(i) + ".ZIP", i + 1, "12-31-26", "a file of the board")
          << "\r\n                               | and a second line\r\n";
    }
  }
  board.Put("CONF0001.CFG", config);
  const ProgramEnd end = RunSite(board.path());
  ASSERT_TRUE(end.ExitedByItself()) << end.why_not;
  ASSERT_EQ(end.status, 0) << end.output;
  EXPECT_NE(end.output.find("300000 entries (300000 new)"), std::string::npos) << end.output;
  EXPECT_LT(end.peak_rss_kb, kMemoryLimitKb);
}

}  // namespace
}  // namespace kalvo::site_test
