// The settings section: keys in either case, repeated keys, yes/no values,
// the page length as a number, and where the settings end.
#include "listbuild/list_settings.h"

#include "list_fixture.h"

namespace kalvo::testing {
namespace {

struct SummaryCase {
  const char* name;
  std::string settings;              // lines before "OUTFILE=LIST.TXT"
  std::vector<std::string> summary;  // screen rows 3 to 7, trailing blanks kept
};

// NO is followed by a blank in the expected rows, which makes it as wide as YES. The repeated keys
// follow two rules: a yes/no key that was once NO ignores a later YES, while a file name is
// replaced by the last value given, so BOTFILE=C.TXT followed by an empty BOTFILE= ends as NONE.
std::vector<SummaryCase> SummaryCases() {
  return {
      {"Defaults",
       "",
       {"HEADERS=YES", "UPBYREC=YES", "TOPFILE=NONE", "OUTFILE=LIST.TXT", "BOTFILE=NONE"}},
      {"LowerCaseKeys",
       Lines({"headers=no", "upbyrec=No", "topfile=top.txt", "botfile=bot.txt"}),
       {"HEADERS=NO ", "UPBYREC=NO ", "TOPFILE=top.txt", "OUTFILE=LIST.TXT", "BOTFILE=bot.txt"}},
      {"EmptyValueMeansYes",
       Lines({"HEADERS=", "UPBYREC=Y"}),
       {"HEADERS=YES", "UPBYREC=YES", "TOPFILE=NONE", "OUTFILE=LIST.TXT", "BOTFILE=NONE"}},
      {"NoThanksMeansNo",
       Lines({"HEADERS=No thanks", "UPBYREC=nope"}),
       {"HEADERS=NO ", "UPBYREC=NO ", "TOPFILE=NONE", "OUTFILE=LIST.TXT", "BOTFILE=NONE"}},
      {"OnceOffStaysOff",
       Lines({"HEADERS=NO", "HEADERS=YES", "UPBYREC=yes", "upbyrec=n", "UPBYREC=yes"}),
       {"HEADERS=NO ", "UPBYREC=NO ", "TOPFILE=NONE", "OUTFILE=LIST.TXT", "BOTFILE=NONE"}},
      {"LastFileNameWins",
       Lines({"TOPFILE=A.TXT", "TOPFILE=B.TXT", "BOTFILE=C.TXT", "BOTFILE="}),
       {"HEADERS=YES", "UPBYREC=YES", "TOPFILE=B.TXT", "OUTFILE=LIST.TXT", "BOTFILE=NONE"}},
  };
}

class SummaryTest : public ListBuildTest, public ::testing::WithParamInterface<SummaryCase> {};

// The exit code is left unchecked: some cases name files, such as top.txt, that this test does not
// create, and what matters here is the summary printed before they are opened.
TEST_P(SummaryTest, PrintsTheSettings) {
  const SummaryCase& c = GetParam();
  Run(c.settings + Lines({"OUTFILE=LIST.TXT"}));
  EXPECT_EQ(Text(2, 1, 45), "KLVList: Parameter Settings for this run are:");
  for (std::size_t i = 0; i < c.summary.size(); ++i) {
    // Reads one column more than the expected text and wants a blank there, so a longer value that
    // merely begins with the right text fails. Index 0 is screen row 3.
    EXPECT_EQ(Text(3 + static_cast<int>(i), 1, static_cast<int>(c.summary[i].size()) + 1),
              c.summary[i] + " ")
        << "row " << 3 + i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SummaryTest, ::testing::ValuesIn(SummaryCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The cases pin four rules: halves round to the even neighbour (2.5 gives 2, 3.5 gives 4), blanks
// between digits are skipped (1 2 gives 12), reading stops at the first character that cannot
// belong to the number (12x3 gives 12), and results are held within -32768 to 32767. Text without
// a number gives 0.
TEST(ReadPageLength, ReadsANumberAsBasicDoes) {
  struct {
    const char* text;
    int expected;
  } cases[] = {
      {"60", 60},  {"", 0},          {"abc", 0},         {" 3", 3},  {"60 lines", 60}, {"-4", -4},
      {"+7", 7},   {"2.5", 2},       {"3.5", 4},         {"2.6", 3}, {"1 2", 12},      {"1E2", 100},
      {"-0.4", 0}, {"99999", 32767}, {"-99999", -32768}, {".", 0},   {"1e999", 32767}, {"12x3", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadPageLength(c.text), c.expected) << c.text;
}

// A value with no digits reads as page length 0, which must mean no page breaks rather than a
// break at every line.
TEST_F(ListBuildTest, LettersAsPageLengthGiveNoBreaks) {
  Put("DIR1", Lines({"L1", "L2", "L3"}));
  Run(Lines({"OUTFILE=LIST.TXT", "PAGEBRK=sixty", "DIR1"}));
  EXPECT_EQ(Get("LIST.TXT"), Lines({"L1", "L2", "L3"}));
}

TEST_F(ListBuildTest, SettingsLineWithLeadingBlankEndsTheSettings) {
  Put("DIR1", Lines({"L1"}));
  // The blank before HEADERS keeps the line from being taken as a setting, so it becomes the first
  // DIR file name, blank included. That file is missing, and the run aborts before it gets to
  // DIR1.
  EXPECT_EQ(Run(Lines({"OUTFILE=LIST.TXT", " HEADERS=NO", "DIR1"})), ListBuilder::kExitAborted);
  std::vector<std::string> lines = ScreenLines();
  // Must stop the test here on a short report, because the lines below index from both ends.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], "HEADERS=YES");
  EXPECT_EQ(lines[lines.size() - 2], "KLVList ERROR: DirFilename( HEADERS=NO) File not found");
  EXPECT_EQ(lines.back(), "Program: KLVList  ABORTED...");
  EXPECT_FALSE(Exists("LIST.TXT"));  // an aborted run leaves no list behind
}

}  // namespace
}  // namespace kalvo::testing
