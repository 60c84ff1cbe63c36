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
constexpr bool kSanitized = true;  // the sanitizers' own memory comes on top
#else
constexpr bool kSanitized = false;
#endif

ProgramEnd RunSite(const std::string& folder) {
  return RunProgram(ProgramStart(SuiteCommand({"kvsite", "--new-days=99999"})).In(folder));
}

TEST(BoundedMemory, ABigBoardStaysUnder32Megabytes) {
  TempFolder small;
  small.Put("CONF0001.CFG", "Small\r\nMENU,\r\n1,DIR1,000000000000,0,0,One\r\n");
  small.Put("DIR1", EntryLine("ONE.ZIP", 1, "01-01-27", "one") + "\r\n");
  const long limit = kMemoryLimitKb + (kSanitized ? RunSite(small.path()).peak_rss_kb : 0);

  TempFolder board;
  std::string config = "Big\r\nMENU,\r\n";
  for (int d = 1; d <= kDirectories; ++d) {
    config += std::to_string(d) + ",DIR" + std::to_string(d) + ",000000000000,0,0,Many\r\n";
    std::ofstream dir(board / ("DIR" + std::to_string(d)), std::ios::binary);
    for (int i = 0; i < kEntriesEach; ++i) {
      dir << EntryLine("F" + std::to_string(i) + ".ZIP", i, "12-31-26", "a file of the board")
          << "\r\n                               | and a second line\r\n";
    }
  }
  board.Put("CONF0001.CFG", config);
  const ProgramEnd end = RunSite(board.path());
  ASSERT_TRUE(end.ExitedByItself()) << end.why_not;
  ASSERT_EQ(end.status, 0) << end.output;
  EXPECT_NE(end.output.find("300000 entries (300000 new)"), std::string::npos) << end.output;
  EXPECT_LT(end.peak_rss_kb, limit);
}

}  // namespace
}  // namespace kalvo::site_test
