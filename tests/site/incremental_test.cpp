// A rerun writes only what changed: an unchanged board touches no file, a
// changed DIR file rewrites its own pages (and the board-wide ones), and a
// directory that went takes its pages with it, and nothing else.
#include "site/site_fixture.h"

namespace kalvo::site_test {
namespace {

class IncrementalSite : public SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    board_.Put("CONF0001.CFG",
               "Files\r\nC:\\MENU1,C:\\\r\n"
               "1,C:\\DIR1,000000000000,2,300,First\r\n"
               "2,C:\\DIR2,000000000000,1,100,Second\r\n");
    PutDir1("first");
    board_.Put("DIR2", EntryLine("TWO.ZIP", 100, DaysAgo(30), "old") + "\r\n");
  }
  void PutDir1(const std::string& description) {
    board_.Put("DIR1", EntryLine("ONE.ZIP", 100, DaysAgo(2), description) + "\r\n" +
                           EntryLine("ONE2.ZIP", 200, DaysAgo(3), "x") + "\r\n");
  }
};

TEST_F(IncrementalSite, AnUnchangedBoardTouchesNoFile) {
  ASSERT_EQ(Build(), 0) << err_;
  const auto before = Stamps();
  ASSERT_EQ(before.size(), 6u);  // index, new, json, a conference and two directories
  ASSERT_EQ(Build(), 0) << err_;
  EXPECT_NE(out_.find("nothing changed"), std::string::npos) << out_;
  EXPECT_EQ(Stamps(), before);
  // Without the record of the last run every page is made again, and
  // still none is replaced: each is compared with the page there.
  std::filesystem::remove(board_ / "site/.kvsite-state");
  ASSERT_EQ(Build(), 0) << err_;
  EXPECT_EQ(Stamps(), before);
  EXPECT_NE(out_.find("0 files written"), std::string::npos) << out_;
  // A page taken from the site is noticed and comes back; no other moves.
  std::filesystem::remove(board_ / "site/conf0001/dir0002.html");
  ASSERT_EQ(Build(), 0) << err_;
  auto after = Stamps();
  EXPECT_NE(after["conf0001/dir0002.html"], before.at("conf0001/dir0002.html"));
  after["conf0001/dir0002.html"] = before.at("conf0001/dir0002.html");
  EXPECT_EQ(after, before);
}

TEST_F(IncrementalSite, AChangedDirFileRewritesOnlyWhatShowsIt) {
  ASSERT_EQ(Build(), 0) << err_;
  const auto before = Stamps();
  PutDir1("changed");
  ASSERT_EQ(Build(), 0) << err_;
  const auto after = Stamps();
  for (const auto& [name, stamp] : before) {
    // The index shows the time the site was made, the same in this test.
    const bool shows_dir1 =
        name == "conf0001/dir0001.html" || name == "files.json" || name == "new.html";
    EXPECT_EQ(after.at(name) != stamp, shows_dir1) << name;
  }
  EXPECT_NE(Site("files.json").find("\"changed\""), std::string::npos);
  CheckWholeSite();
}

TEST_F(IncrementalSite, PagesOfDirectoriesThatWentAreRemovedAndNothingElse) {
  ASSERT_EQ(Build(), 0) << err_;
  board_.Put("site/notes.html", "the sysop's own");
  board_.Put("site/conf0001/dir0002-1.html", "not a name kvsite makes");
  board_.Put("CONF0001.CFG", "Files\r\nC:\\MENU1,C:\\\r\n1,C:\\DIR1,000000000000,2,300,First\r\n");
  ASSERT_EQ(Build(), 0) << err_;
  EXPECT_FALSE(board_.Exists("site/conf0001/dir0002.html"));
  EXPECT_TRUE(board_.Exists("site/conf0001/dir0001.html"));
  EXPECT_TRUE(board_.Exists("site/notes.html"));
  EXPECT_TRUE(board_.Exists("site/conf0001/dir0002-1.html"));
  // A conference that went takes its folder, once nothing else is in it.
  std::filesystem::remove(board_ / "site/conf0001/dir0002-1.html");
  std::filesystem::remove(board_ / "CONF0001.CFG");
  board_.Put("CONF0002.CFG", "Other\r\nC:\\MENU2,C:\\\r\n");
  ASSERT_EQ(Build(), 0) << err_;
  EXPECT_FALSE(board_.Exists("site/conf0001.html"));
  EXPECT_FALSE(std::filesystem::exists(board_ / "site/conf0001"));
  CheckWholeSite();
}

TEST_F(IncrementalSite, NewFilesAreTheLastDaysNewestFirstUndatedLast) {
  board_.Put("DIR2", EntryLine("OLD.ZIP", 1, DaysAgo(8), "too old") + "\r\n" +
                         EntryLine("EDGE.ZIP", 1, DaysAgo(7), "the first day kept") + "\r\n" +
                         EntryLine("UNDATED.ZIP", 1, "13-45-99", "no date") + "\r\n" +
                         EntryLine("TODAY.ZIP", 1, DaysAgo(0), "today") + "\r\n");
  ASSERT_EQ(Build(), 0) << err_;
  const std::string text = PageText(Site("new.html"));
  const std::vector<std::string> order = {"TODAY.ZIP", "ONE.ZIP", "ONE2.ZIP", "EDGE.ZIP",
                                          "UNDATED.ZIP"};
  std::size_t at = 0;
  for (const std::string& name : order) {
    const std::size_t found = text.find(name, at);
    ASSERT_NE(found, std::string::npos) << name << " in order in " << text;
    at = found;
  }
  EXPECT_EQ(text.find("OLD.ZIP"), std::string::npos);
  EXPECT_NE(Site("files.json").find("\"name\":\"UNDATED.ZIP\",\"size\":1,\"date\":null"),
            std::string::npos);
}

TEST_F(IncrementalSite, ABigDirectoryIsSplitIntoLinkedPages) {
  std::string dir;
  for (int i = 0; i < 2500; ++i) {
    dir += EntryLine("F" + std::to_string(i) + ".ZIP", i + 1, DaysAgo(100), "file") + "\r\n";
    dir += "                               | line two\r\n";
  }
  board_.Put("DIR2", dir);
  ASSERT_EQ(Build(), 0) << err_;
  const std::vector<std::string> pages = {"conf0001/dir0002.html", "conf0001/dir0002-2.html",
                                          "conf0001/dir0002-3.html"};
  const std::size_t per_page[] = {1000, 1000, 500};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(AttributeValues(Site(pages[i]), "id").size(), per_page[i]) << pages[i];
  }
  EXPECT_FALSE(board_.Exists("site/conf0001/dir0002-4.html"));
  EXPECT_NE(Site(pages[1]).find("href=\"../conf0001/dir0002-3.html\" rel=\"next\""),
            std::string::npos);
  EXPECT_NE(Site(pages[1]).find("href=\"../conf0001/dir0002.html\" rel=\"prev\""),
            std::string::npos);
  // The 1001st entry starts page 2, with its continuation line.
  EXPECT_NE(Site("files.json")
                .find("\"page\":\"conf0001/dir0002-2.html#F1000.ZIP\","
                      "\"description\":[\"file\",\"line two\"]"),
            std::string::npos);
  CheckWholeSite();
}

}  // namespace
}  // namespace kalvo::site_test
