// The bytes of the list file: DIR lines with their filters, header files,
// page headings and copied files.
#include <map>

#include "list_fixture.h"

namespace kalvo::testing {
namespace {

struct ListCase {
  const char* name;
  std::string config;
  std::map<std::string, std::string> files;
  std::string expected;
  /// A bypassed file is an error message: the run ends with status 1.
  int status = ListBuilder::kExitOk;
};

const std::string kHeader = Lines({"@X1FWelcome@X07", "", "@CLS@", "   Files for you"});

std::vector<ListCase> ListCases() {
  return {
      {"NoPageBreaks",
       Lines({"OUTFILE=LIST.TXT", "DIR1"}),
       {{"DIR1", Lines({"A.ZIP  1000  01-02-93  First", "B.ZIP  2000  01-02-93  Second",
                        "C.ZIP  3000  01-02-93  Third"})}},
       Lines({"A.ZIP  1000  01-02-93  First", "B.ZIP  2000  01-02-93  Second",
              "C.ZIP  3000  01-02-93  Third"})},
      {"PageLengthThreeWithoutHeaders",
       Lines({"OUTFILE=LIST.TXT", "PAGEBRK=3", "BBSNAME=My BBS", "HEADERS=NO", "DIR1"}),
       {{"DIR1", Lines({"%KLV0000.001", "L1", "L2", "L3", "L4", "L5", "L6"})}},
       // A directory heading counts 2, so only one DIR line follows it.
       Lines({"L1", "L2", "L3", Heading("My BBS", 1), kDoubleLine, "L4", Heading("My BBS", 2),
              kDoubleLine, "L5", Heading("My BBS", 3), kDoubleLine, "L6"})},
      {"PageLengthThreeWithHeaders",
       Lines({"OUTFILE=LIST.TXT", "PAGEBRK=3", "BBSNAME=My BBS", "DIR1", "DIR2"}),
       {{"DIR1", Lines({"%KLV0000.001", "L1", "L2"})},
        {"DIR2", Lines({"%KLV0000.002", "M1"})},
        {"KLV0000.001", kHeader},
        {"KLV0000.002", Lines({"Second header"})}},
       // Each header starts a page whose heading has no name and no double
       // line; the header's lines count, the heading does not.
       Lines({Heading("", 1), "Welcome", "   Files for you", "L1", Heading("My BBS", 2),
              kDoubleLine, "L2", Heading("", 3), "Second header", "M1"})},
      {"NegativePageLength",
       Lines({"OUTFILE=LIST.TXT", "PAGEBRK=-1", "DIR1"}),
       {{"DIR1", Lines({"L1", "L2"})}},
       Lines({Heading("", 1), kDoubleLine, "L1", Heading("", 2), kDoubleLine, "L2"})},
      {"MissingHeaderLeavesItsHeading",
       Lines({"OUTFILE=LIST.TXT", "PAGEBRK=10", "DIR1"}),
       {{"DIR1", Lines({"%KLV0000.001", "L1"})}},
       Lines({Heading("", 1), "L1"}),
       ListBuilder::kExitFileErrors},
      {"HeaderWithoutPageBreaks",
       Lines({"OUTFILE=LIST.TXT", "DIR1"}),
       {{"DIR1", Lines({"L1", "%KLV0000.001", "L2"})},
        {"KLV0000.001", Lines({"@X1FWelcome", std::string(31, ' ') + "| kept"})}},
       // A header line keeps a "|" in column 32: only DIR lines are changed.
       Lines({"L1", "Welcome", std::string(31, ' ') + "| kept", "L2"})},
      {"HeadersOffDropsTheFilespecLine",
       Lines({"OUTFILE=LIST.TXT", "HEADERS=NO", "PAGEBRK=10", "DIR1"}),
       {{"DIR1", Lines({"%KLV0000.001", "L1"})}, {"KLV0000.001", kHeader}},
       Lines({"L1"})},
      {"UploadedByLeftOut",
       Lines({"OUTFILE=LIST.TXT", "UPBYREC=N", "DIR1"}),
       {{"DIR1",
         Lines({"A.ZIP  1000  01-02-93  First", "                               | Uploaded by: Jo",
                "                               | uploaded by: Al"})}},
       Lines({"A.ZIP  1000  01-02-93  First", "                                 uploaded by: Al"})},
      {"UploadedByKept",
       Lines({"OUTFILE=LIST.TXT", "DIR1"}),
       {{"DIR1", Lines({"                               | Uploaded by: Jo"})}},
       Lines({"                                 Uploaded by: Jo"})},
      {"BarInColumn32",
       Lines({"OUTFILE=LIST.TXT", "DIR1"}),
       {{"DIR1", Lines({std::string(30, ' ') + "|", std::string(31, ' ') + "|",
                        std::string(31, 'x') + "|more|"})}},
       Lines({std::string(30, ' ') + "|", std::string(32, ' '), std::string(31, 'x') + " more|"})},
      {"BarInColumn32Kept",
       Lines({"OUTFILE=LIST.TXT", "REMOVE|=no", "DIR1"}),
       {{"DIR1", Lines({std::string(31, ' ') + "| text"})}},
       Lines({std::string(31, ' ') + "| text"})},
      {"LowerCaseKlvIsADirLine",
       Lines({"OUTFILE=LIST.TXT", "PAGEBRK=10", "DIR1"}),
       {{"DIR1", Lines({"%klv0000.001", "L1"})}, {"klv0000.001", kHeader}},
       Lines({"%klv0000.001", "L1"})},
      {"MergedFilesKeepBlankLinesAndCountNothing",
       Lines({"OUTFILE=LIST.TXT", "PAGEBRK=3", "DIR1", "/m:extra.txt", "DIR2"}),
       {{"DIR1", Lines({"A1", "A2"})},
        {"EXTRA.TXT", Lines({"M1", "", "  ", "M4"})},
        {"DIR2", Lines({"B1", "B2"})}},
       Lines({"A1", "A2", "M1", "", "  ", "M4", "B1", Heading("", 1), kDoubleLine, "B2"})},
      {"TopAndBottomFiles",
       Lines({"TOPFILE=TOP.TXT", "OUTFILE=LIST.TXT", "BOTFILE=BOT.TXT", "PAGEBRK=1", "DIR1"}),
       {{"TOP.TXT", Lines({"Top", ""})},
        {"BOT.TXT", "Bottom\r\n@X0F\x1A"},
        {"DIR1", Lines({"L1", "L2"})}},
       // Copied files pass unchanged (no @ codes stripped) and count no lines.
       Lines({"Top", "", "L1", Heading("", 1), kDoubleLine, "L2", "Bottom", "@X0F"})},
      {"OnlyTopAndBottomWithoutEntries",
       Lines({"OUTFILE=LIST.TXT", "TOPFILE=TOP.TXT", "BOTFILE=BOT.TXT"}),
       {{"TOP.TXT", Lines({"Top"})}, {"BOT.TXT", Lines({"Bottom"})}},
       Lines({"Top", "Bottom"})},
      {"EmptyEntryLinesAndEmptyDirFile",
       Lines({"OUTFILE=LIST.TXT", "", "EMPTY", "", "DIR1"}),
       {{"EMPTY", ""}, {"DIR1", "L1\nL2\rL3"}},
       Lines({"L1", "L2", "L3"})},
  };
}

class ListFileTest : public ListBuildTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListFileTest, WritesTheListByteForByte) {
  const ListCase& c = GetParam();
  for (const auto& [name, bytes] : c.files) Put(name, bytes);
  EXPECT_EQ(Run(c.config), c.status);
  EXPECT_EQ(Get("LIST.TXT"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListFileTest, ::testing::ValuesIn(ListCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines longer than a read hands over (a megabyte): copied files and DIR
// lines reach the list whole, byte for byte, with the DIR line filters
// applied to their first part; a header line is shown by its first part.
TEST_F(ListBuildTest, LongLinesAreCopiedWhole) {
  const std::size_t bound = DosFiles::kMaxLineBytes;
  const std::string top(bound + 110, 't');
  const std::string bar = std::string(31, 'x') + "|" + std::string(bound + 60, 'y');
  const std::string uploaded = "  Uploaded by: Jo" + std::string(bound + 60, 'z');
  const std::string exact(bound, 'e');
  Put("TOP.TXT", top + "\r\n" + exact + "\r\nend");
  Put("DIR1", Lines({bar, uploaded, "short", "%KLV0000.001", exact}));
  Put("KLV0000.001", Lines({"@X1F" + std::string(bound + 60, 'h'), "after"}));
  EXPECT_EQ(Run(Lines({"OUTFILE=LIST.TXT", "TOPFILE=TOP.TXT", "UPBYREC=N", "DIR1"})),
            ListBuilder::kExitOk);
  EXPECT_EQ(Get("LIST.TXT"),
            Lines({top, exact, "end", std::string(31, 'x') + " " + std::string(bound + 60, 'y'),
                   "short", std::string(bound - 4, 'h'), "after", exact}));
}

// Lines taken straight from the read buffer and copied in runs make the
// same list wherever the read blocks cut the file: the same DIR lines after
// a few lines the filter leaves out move every block boundary to another
// line (the line there goes the long way, one by one). With every kind of
// line end, headers, filters and lines longer than a read hands over.
TEST_F(ListBuildTest, LinesCopiedInRunsMatchWhereverTheBlocksEnd) {
  std::string dir;
  for (int i = 0; i < 3000; ++i) {
    dir += "F" + std::to_string(i) + ".ZIP  1000  01-02-93  Entry\r\n";
    if (i % 3 == 0) dir += std::string(31, ' ') + "| more text\r\n";
    if (i % 5 == 0) dir += std::string(31, ' ') + "| Uploaded by: Jo\n";
    if (i % 7 == 0) dir += "short|\r";
    if (i % 400 == 0) dir += "%KLV0000.001\r\n";
    if (i % 999 == 0) dir += std::string(31, 'x') + "|" + std::string(300, 'y') + "\r\n";
    // The filters look only at the part a read hands over first.
    if (i == 998) dir += std::string(DosFiles::kMaxLineBytes + 20, 'z') + " Uploaded by: Far\r\n";
  }
  dir += "last line without an end\x1A";
  Put("KLV0000.001", Lines({"@X1FHeader", "", "text"}));
  const std::string config = Lines({"OUTFILE=LIST.TXT", "UPBYREC=N", "REMOVE|=N", "DIR1"});
  Put("DIR1", dir);
  EXPECT_EQ(Run(config), ListBuilder::kExitOk);
  const std::string list = Get("LIST.TXT");
  EXPECT_NE(list.find(std::string(31, 'x') + "|" + std::string(300, 'y')), std::string::npos);
  std::string left_out;
  for (int shift = 1; shift <= 40; shift += 13) {
    left_out += "  Uploaded by: " + std::string(shift, 's') + (shift % 2 ? "\r\n" : "\n");
    Put("DIR1", left_out + dir);
    EXPECT_EQ(Run(config), ListBuilder::kExitOk);
    EXPECT_EQ(Get("LIST.TXT"), list) << "after " << left_out.size() << " bytes";
  }
}

TEST_F(ListBuildTest, FirstHeadingSpelledOut) {
  Put("DIR1", Lines({"L1", "L2", "L3"}));
  Run(Lines({"OUTFILE=LIST.TXT", "PAGEBRK=1", "BBSNAME=My BBS", "DIR1"}));
  // Form feed, a blank, the name, blanks to column 73, "Pg" in 74-75 and
  // the page number in 76-79 (the form feed takes no column).
  const std::string first = "\f My BBS" + std::string(66, ' ') + "Pg   1";
  const std::string second = "\f My BBS" + std::string(66, ' ') + "Pg   2";
  // The first page has no heading: the count starts at 0.
  EXPECT_EQ(Get("LIST.TXT"), "L1\r\n" + first + "\r\n" + kDoubleLine + "\r\nL2\r\n" + second +
                                 "\r\n" + kDoubleLine + "\r\nL3\r\n");
}

TEST_F(ListBuildTest, PageNumbersGrowPastFourColumns) {
  std::string dir;
  for (int i = 0; i < 10003; ++i) dir += "L\r\n";
  Put("DIR1", dir);
  // A name with "Pg" of its own: the number still goes after the heading's.
  Run(Lines({"OUTFILE=LIST.TXT", "PAGEBRK=1", "BBSNAME=Pg Pg", "DIR1"}));
  std::vector<std::string> headings;
  std::istringstream list(Get("LIST.TXT"));
  for (std::string line; std::getline(list, line);) {
    if (line.starts_with('\f')) headings.push_back(line.substr(0, line.size() - 1));
  }
  ASSERT_EQ(headings.size(), 10002u);
  const struct {
    std::size_t page;
    const char* number;
  } pages[] = {{1, "   1"},    {9, "   9"},    {10, "  10"},     {999, " 999"},
               {1000, "1000"}, {9999, "9999"}, {10000, "10000"}, {10002, "10002"}};
  for (const auto& p : pages) {
    EXPECT_EQ(headings[p.page - 1], "\f Pg Pg" + std::string(67, ' ') + "Pg" + p.number);
  }
}

TEST_F(ListBuildTest, LongBbsNameCutTo70) {
  Put("DIR1", Lines({"L1"}));
  const std::string name(70, 'N');
  Run(Lines({"OUTFILE=LIST.TXT", "PAGEBRK=-1", "BBSNAME=" + name + "0123456789", "DIR1"}));
  EXPECT_EQ(Get("LIST.TXT"), Lines({"\f " + name + "  Pg   1", kDoubleLine, "L1"}));
}

TEST_F(ListBuildTest, StripAtCodes) {
  EXPECT_EQ(ListBuilder::StripAtCodes("@X1FWelcome@X07"), "Welcome");
  EXPECT_EQ(ListBuilder::StripAtCodes("Go @CLS@ now"), "");
  EXPECT_EQ(ListBuilder::StripAtCodes("a@b@cd@X1"), "ad");
  EXPECT_EQ(ListBuilder::StripAtCodes("no codes"), "no codes");
}

TEST_F(ListBuildTest, LargeDirFileStreamsWithFinalCount) {
  std::string dir;
  for (int i = 0; i < 3000; ++i)
    dir += "FILE" + std::to_string(i) + ".ZIP  100  01-02-93  Desc\r\n";
  Put("DIR1", dir);
  EXPECT_EQ(Run(Lines({"OUTFILE=LIST.TXT", "DIR1"})), ListBuilder::kExitOk);
  EXPECT_EQ(Get("LIST.TXT"), dir);
  EXPECT_EQ(Text(8, 1, 28), "Adding Directory: DIR1  3000");
}

}  // namespace
}  // namespace kalvo::testing
