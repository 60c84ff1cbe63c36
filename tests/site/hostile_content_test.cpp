// Text from the board that means something in a page, a link or JSON
// stays text: every page still parses, and what the board says is on it.
#include "platform/screen/cp437.h"
#include "site/site_fixture.h"
#include "site/site_names.h"
#include "site/site_pages.h"

namespace kalvo::site_test {
namespace {

// Both strings are CP437 bytes, as they stand in a DIR file, so the test turns them into UTF-8
// before it looks for them on a page. The first field only labels the row in a failure.
struct HostileEntry {
  const char* what;
  std::string name;
  std::string description;
};

// Each row is looked for on the directory page, on new.html and in files.json. The broken colour
// codes are expected back letter for letter.
const HostileEntry kEntries[] = {
    {"a script", "SCRIPT.ZIP", "<script>alert('x')</script>"},
    {"quotes", "QUOTE\"S'.ZIP", "say \"hi\" & 'bye' <a href=\"http://x\">"},
    {"ampersands", "AMP&AMP.ZIP", "&amp; &lt; & &#65; &"},
    {"closing tags", "PRE.ZIP", "</pre></div></span></a></body></html>"},
    {"control bytes", "CTRL.ZIP", "bell\x07 esc\x1b[31m del\x7f soh\x01"},
    {"CP437 high bytes", "HIGH.ZIP", "\xB0\xB1\xB2\xDB \xC9\xCD\xBB \x80\x81\xE1\xFE"},
    {"a percent sign", "50%OFF.ZIP", "half price"},
    {"a hash sign", "#1.ZIP", "number one"},
    {"a question mark", "WHAT?.ZIP", "which file"},
    {"a blank inside", "A B.ZIP", "two words"},
    {"a broken colour code", "CODE.ZIP", "@X @XZZ @X0"},
};

class HostileSite : public SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    board_.Put("CONF0005.CFG",
               "<b>\"Q&A\" & </pre> \x01\xB0 conference\r\n"
               "C:\\MENU5,C:\\HEADS\\\r\n"
               "1,C:\\DIR1,000000000000,0,0,<script>x</script> & \"d\"\r\n");
    board_.Put("MENU5", "@X0C   1. @X0F</div><i>\"menu\" & more\r\n@CLS@@X1E<hr>\r\n");
    board_.MakeFolder("HEADS");
    board_.Put("HEADS/KLV0005.001", "@X4F header <script>\x0C\r\n");
    std::string dir = "%C:\\HEADS\\KLV0005.001\r\n";
    for (const HostileEntry& entry : kEntries) {
      // One day old is inside the span new.html lists; the test needs that to find each name
      // there.
      dir += EntryLine(entry.name, 1234, DaysAgo(1), entry.description) + "\r\n";
      // The continuation line brings the same text in by a second route.
      dir += "                               | more " + entry.description + "\r\n";
    }
    board_.Put("DIR1", dir);
  }
};

TEST_F(HostileSite, EveryPageParsesAndKeepsTheBoardsText) {
  ASSERT_EQ(Build(), 0) << err_;
  const std::vector<std::string> json = CheckWholeSite();
  const std::string page = Site("conf0005/dir0001.html");
  // PageText drops tags and decodes entities, so markup is found in it only if the page escaped
  // it: a raw <script> would be skipped as a tag.
  const std::string text = PageText(page);
  const std::vector<std::string> ids = AttributeValues(page, "id");
  const std::string new_text = PageText(Site("new.html"));
  for (const HostileEntry& entry : kEntries) {
    SCOPED_TRACE(entry.what);
    const std::string name = cp437::ToUtf8(entry.name);
    const std::string description = cp437::ToUtf8(entry.description);
    EXPECT_NE(text.find(name), std::string::npos);
    EXPECT_NE(text.find(description), std::string::npos);
    EXPECT_NE(new_text.find(name), std::string::npos);
    // The anchor is made from the raw CP437 name, not from the UTF-8 one: byte B0 becomes %B0.
    EXPECT_NE(std::find(ids.begin(), ids.end(), site::EntryAnchor(entry.name)), ids.end());
    EXPECT_NE(std::find(json.begin(), json.end(), name), json.end());
    EXPECT_NE(std::find(json.begin(), json.end(),
                        "conf0005/dir0001.html#" + site::EntryAnchor(entry.name)),
              json.end());
  }
  // The board's name, line 1 of the only conference, is files.json's
  // "board", its CP437 byte as its character.
  EXPECT_EQ(json.at(1), "<b>\"Q&A\" & </pre> \xE2\x98\xBA\xE2\x96\x91 conference");
  // The board's names and headings are text on the pages that show them.
  for (const std::string& name : {std::string("index.html"), std::string("conf0005.html")}) {
    EXPECT_NE(PageText(Site(name)).find("<b>\"Q&A\" & </pre> \xE2\x98\xBA\xE2\x96\x91"),
              std::string::npos)
        << name;
  }
  EXPECT_NE(PageText(Site("conf0005.html")).find("</div><i>\"menu\" & more"), std::string::npos);
}

// A linked conference folder makes the build return 1, yet new.html is still made. One link leads
// to a folder and the other to a file that does not exist, both in elsewhere, so a write that
// followed either would leave something there.
TEST_F(HostileSite, ALinkPlantedInTheSiteLeadsNoWriteOutsideIt) {
  board_.MakeFolder("elsewhere");
  board_.MakeFolder("site");
  std::filesystem::create_directory_symlink(board_ / "elsewhere", board_ / "site/conf0005");
  std::filesystem::create_symlink(board_ / "elsewhere/planted.html", board_ / "site/new.html");
  EXPECT_EQ(Build(), 1);
  EXPECT_NE(err_.find("conf0005: not a folder"), std::string::npos) << err_;
  EXPECT_TRUE(std::filesystem::is_empty(board_ / "elsewhere"));
  // new.html took the link's place, as a file of its own.
  EXPECT_FALSE(std::filesystem::is_symlink(board_ / "site/new.html"));
  EXPECT_EQ(PageProblem(Site("new.html")), "");
}

// Names have to match whole: numbers take at least four digits (dir003 fails, dir12345 passes),
// and a page suffix starts at -2 without a leading zero, because page 1 carries none.
TEST(SiteNames, OnlyTheNamesThisProgramBuildsAreItsPages) {
  struct Case {
    const char* name;
    bool ours;
  };
  const Case cases[] = {
      {"index.html", true},
      {"new.html", true},
      {"files.json", true},
      {"conf0012.html", true},
      {"conf0012/dir0003.html", true},
      {"conf0012/dir0003-2.html", true},
      {"conf0012/rec0007-15.html", true},
      {"conf12345/dir12345.html", true},
      {"conf0012/dir0003-1.html", false},
      {"conf0012/dir0003-02.html", false},
      {"conf0012/dir003.html", false},
      {"conf0012/notes.html", false},
      {"conf0012/dir0003.htm", false},
      {"../index.html", false},
      {"conf0012/../index.html", false},
      {"conf0012/sub/dir0001.html", false},
      {"style.css", false},
      {"INDEX.HTML", false},
      {".kvsite-state", false},
      {"conf0012", false},
  };
  for (const Case& c : cases) EXPECT_EQ(site::IsSitePageName(c.name), c.ours) << c.name;
  // Bytes with a meaning in a link turn into % and two hex digits, so # gives %23 and a blank %20,
  // while letters, dot, dash and underscore stay.
  EXPECT_EQ(site::EntryAnchor("A\"B%C#D?E F.ZIP"), "A%22B%25C%23D%3FE%20F.ZIP");
  EXPECT_EQ(site::EntryAnchor("\xB0.-_"), "%B0.-_");
}

// The sign does not count as a digit when groups are formed, so -1234 gives -1,234, and the
// fraction of a double is not shown.
TEST(SitePages, CountsAreGroupedByThousandsAsTheMenusShowThem) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {-1234, "-1,234"},
      {4905313.4, "4,905,313"},
  };
  for (const auto& [value, shown] : cases) EXPECT_EQ(site::Grouped(value), shown) << value;
}

}  // namespace
}  // namespace kalvo::site_test
