// kvview --html: the page of a small file against its stored form, the
// command line, and the page file that replaces the old one only whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "support/golden_files.h"
#include "support/temp_folder.h"
#include "viewer/view_options.h"
#include "viewer/view_page.h"

namespace kalvo {
namespace {

class HtmlPageTest : public ::testing::Test {
 protected:
  HtmlPageTest() : files_(folder_.path()) {}

  /// Runs kvview with `arguments`; the page on standard output lands in
  /// `out_`, the messages in `err_`.
  int View(const std::vector<std::string>& arguments) {
    out_.str("");
    err_.str("");
    return ViewPage(files_, ParseViewArguments(arguments), out_, err_);
  }
  /// The names in the folder, for a page run that must leave no
  /// temporary file behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder_;
  DosFiles files_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(HtmlPageTest, TheColoursSavedColoursAndScreensOfASmallFile) {
  folder_.Put("SMALL.TXT",
              "@X1F\xC9\xCD\xBB Box & <name>\r\n@X9EBlink@X07 plain @X00@X4Ered@XFF back\r\n"
              "@X17@CLS@second screen \x01\r\nlast\x1A");
  folder_.Put("PLAIN.TXT", "\r\nplain text, no codes: \xB0\r\n");
  // The names in another case and as DOS paths are found as always.
  EXPECT_EQ(View({"--html", "--title", "Small <page> & more", "SMALL.TXT", "plain.txt"}), 0);
  EXPECT_TRUE(testing::SameBytes(
      out_.str(), testing::Swapped(testing::Golden("SMALL.HTM"), "PLAIN.TXT", "plain.txt")));
  EXPECT_EQ(err_.str(), "");
}

TEST_F(HtmlPageTest, ThePageFileIsReplacedOnlyByAWholePage) {
  folder_.Put("MENU", "@X1Fmenu\r\n");
  const std::string page = folder_ / "page.html";
  ASSERT_EQ(View({"--html", "MENU", "-o", page}), 0);
  const std::string first = folder_.Get("page.html");
  EXPECT_NE(first.find("<span class=\"f15 b1\">menu</span>"), std::string::npos);
  EXPECT_NE(first.find("<title>MENU</title>"), std::string::npos);
  EXPECT_EQ(Names(), (std::vector<std::string>{"MENU", "page.html"}));

  // A file that cannot be read keeps yesterday's page.
  chmod(page.c_str(), 0640);
  EXPECT_EQ(View({"--html", "MENU", "MISSING", "-o", page}), 1);
  EXPECT_EQ(err_.str(), "kvview: MISSING (Linux path " + folder_ / "MISSING" +
                            "): No such file or directory\nkvview: " + page + " not written\n");
  EXPECT_EQ(folder_.Get("page.html"), first);
  EXPECT_EQ(Names(), (std::vector<std::string>{"MENU", "page.html"}));

  // A new page keeps the old page's permissions.
  folder_.Put("MENU", "@X1Enew\r\n");
  ASSERT_EQ(View({"--html", "-o", page, "MENU"}), 0);
  EXPECT_NE(folder_.Get("page.html").find("new"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(page.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(HtmlPageTest, UsageErrorsSayHowToCallIt) {
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"--html"}, {"--html", "MENU", "-o"}, {"--html", "--title"}}) {
    EXPECT_EQ(View(arguments), 2);
    EXPECT_NE(err_.str().find(kViewUsage), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
  }
}

TEST(ViewArguments, OnlyAPageRunHasOptions) {
  // A page option without --html is a mistake, not a file name.
  EXPECT_EQ(ParseViewArguments({"--title=x", "-o", "p.html", "MENU"}).error,
            "--title needs --html");
  EXPECT_EQ(ParseViewArguments({"--html"}).error, "no file named");
  EXPECT_EQ(ParseViewArguments({"--html", "--title"}).error, "--title needs a value");
  // After "--" a name that begins with a dash is a file's, page or not.
  ViewOptions plain = ParseViewArguments({"--", "-o", "MENU"});
  EXPECT_FALSE(plain.html);
  EXPECT_EQ(plain.files, (std::vector<std::string>{"-o", "MENU"}));
  EXPECT_EQ(plain.error, "");

  ViewOptions page = ParseViewArguments(
      {"A", "--title=Our board", "--html", "-o", "p.html", "--", "-o", "--html"});
  EXPECT_TRUE(page.html);
  EXPECT_EQ(page.title, "Our board");
  EXPECT_EQ(page.page, "p.html");
  EXPECT_EQ(page.files, (std::vector<std::string>{"A", "-o", "--html"}));
  EXPECT_EQ(page.error, "");
  EXPECT_EQ(DefaultPageTitle({"PCB/GEN/DIR0012", "C:\\PCB\\GEN\\ALLFILES.TXT"}),
            "DIR0012 ALLFILES.TXT");
}

}  // namespace
}  // namespace kalvo
