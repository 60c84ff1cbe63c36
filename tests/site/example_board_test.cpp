// On a copy of the example board, after the generator has counted every
// directory, files.json holds exactly the entries the records count, and
// a directory of 20,000 entries is split into pages of 1,000.
#include "end_to_end/board_copy.h"
#include "site/board_config.h"
#include "site/page_checks.h"
#include "site/site_fixture.h"

namespace kalvo::site_test {
namespace {

class ExampleBoardSite : public ExampleBoardCopy {};

TEST_F(ExampleBoardSite, FilesJsonHoldsWhatTheRecordsCount) {
  // A fourth directory of the games conference with 20,000 entries.
  std::string big;
  for (int i = 0; i < 20000; ++i) {
    big += EntryLine("BIG" + std::to_string(i) + ".ZIP", 1000 + i, "06-15-95", "a file") + "\r\n";
  }
  board_.Put("PCB/GAMES/DIR4", big);
  // A fifth whose first entries are of size 0: the generator counts an
  // entry only once one before it gave bytes, so only the last two count.
  board_.Put("PCB/GAMES/DIR5", EntryLine("ZERO1.ZIP", 0, "06-15-95", "empty") + "\r\n" +
                                   EntryLine("ZERO2.ZIP", 0, "06-15-95", "empty") + "\r\n" +
                                   EntryLine("REAL.ZIP", 100, "06-15-95", "a file") + "\r\n" +
                                   EntryLine("ZERO3.ZIP", 0, "06-15-95", "empty") + "\r\n");
  board_.Put("CONF0012.CFG", board_.Get("CONF0012.CFG") +
                                 "4,C:\\PCB\\GAMES\\DIR4,000000000000,0,0,Big one\r\n"
                                 "5,C:\\PCB\\GAMES\\DIR5,000000000000,0,0,Zeros first\r\n");
  ASSERT_EQ(Run("kalvo30 CONF0000.CFG"), 0) << output_;
  ASSERT_EQ(Run("kalvo30 CONF0012.CFG"), 0) << output_;
  ASSERT_EQ(Run("kvsite"), 0) << output_;

  DosFiles files(board_.path());
  ASSERT_TRUE(files.LoadDriveConfig());
  double counted = 0;
  for (const std::string config : {"CONF0000.CFG", "CONF0012.CFG"}) {
    site::Conference conference;
    ASSERT_EQ(site::ReadConference(files, config, &conference), 0);
    counted += conference.files;
  }
  const std::string json = board_.Get("site/files.json");
  std::vector<std::string> strings;
  ASSERT_EQ(JsonProblem(json, &strings), "");
  const long long entries = std::count(strings.begin(), strings.end(), "conference");
  EXPECT_GT(entries, 20000);
  EXPECT_EQ(static_cast<double>(entries), counted);

  for (int part = 1; part <= 20; ++part) {
    const std::string page = "site/conf0012/dir0004" +
                             (part == 1 ? std::string() : "-" + std::to_string(part)) + ".html";
    const std::string text = board_.Get(page);
    EXPECT_EQ(PageProblem(text), "") << page;
    EXPECT_EQ(AttributeValues(text, "id").size(), 1000u) << page;
  }
  EXPECT_FALSE(board_.Exists("site/conf0012/dir0004-21.html"));
}

}  // namespace
}  // namespace kalvo::site_test
