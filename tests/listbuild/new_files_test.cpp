// A list of only the new files: which entries and lines it keeps, the
// directories it leaves out, its page breaks, its list file, its report,
// and the options that ask for it.
#include <map>

#include "common/text_helpers.h"
#include "list_fixture.h"
#include "listbuild/list_options.h"

namespace kalvo::testing {
namespace {

/// A DIR file entry: name from column 1, size ending in column 21, date in
/// columns 24 to 31, description from column 34.
std::string Entry(const std::string& name, const std::string& date, const std::string& text) {
  // The 12 columns of the name, five spaces and the four digits end the size in column 21; two
  // spaces then put the date in column 24 and, after its eight characters, two more put the text
  // in column 34. The date tests depend on these places, so a change of spacing here changes what
  // every entry means.
  return FitWidth(name, 12) + "     1000  " + date + "  " + text;
}
/// A line continuing an entry's description.
std::string More(const std::string& text) { return std::string(31, ' ') + "| " + text; }

// Each run gets its own ListBuilder, but the files put on the host stay from one run to the next,
// so a test can run twice over the same directories with other settings.
class NewFilesTest : public ListBuildTest {
 protected:
  /// Runs the builder over KLVLIST.CFG holding `config`, with `arguments`
  /// on its command line after the file name; the day is 22 December 2026.
  int RunWith(const std::string& config, const std::vector<std::string>& arguments) {
    Put("KLVLIST.CFG", config);
    // With the clock fixed here, --new-days=7 gives a cut-off of 15 December 2026 (22 - 7), the
    // day the expected lists below are worked out from.
    host_->clock.SetNow(DateTime{2026, 12, 22, 2, 0, 0});
    ListBuilder builder(host_->platform());
    // Only the options go on to the run. What the parser left in `rest` is dropped, so a misspelt
    // option in a test would go unnoticed here, while one with an unreadable value reaches Run
    // through the options and is reported there.
    return builder.Run("KLVLIST.CFG", ParseListArguments(arguments).options);
  }
  bool ScreenHas(const std::string& line) const {
    for (const std::string& row : ScreenLines()) {
      if (row == line) return true;
    }
    return false;
  }
};

// One run of the builder: `config` is the text of KLVLIST.CFG, `files` maps names to the bytes put
// there beforehand, and `expected` is the whole of LIST.TXT, line ends included. Each config must
// therefore name LIST.TXT as its OUTFILE=.
struct NewFilesCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string config;
  std::map<std::string, std::string> files;
  std::string expected;
};

// The page-break case shows that only kept lines count towards PAGEBRK=3: A, B and C fill the
// first page and the heading comes before D. Were the old entries counted too, A, OLD1 and B would
// fill it and the heading would come before C. In the case of two-digit years, 99 and 80 fall
// before 2000-01-01, while 01 and 79 fall after it.
std::vector<NewFilesCase> NewFilesCases() {
  // Its one entry is from 1993, before the cut-off of the case that uses it, so the header file it
  // names, its heading and the continuation line must all be missing from that list.
  const std::string old_dir = Lines(
      {"%KLV0000.002", "@X0E Old games", Entry("OLD.ZIP", "01-02-93", "Old"), More("and older")});
  return {
      {"TheCutOffDayIsKeptTheDayBeforeIsNot",
       {"--new-days=7"},
       Lines({"OUTFILE=LIST.TXT", "DIR1"}),
       {{"DIR1", Lines({Entry("ONDAY.ZIP", "12-15-26", "On the cut-off day"),
                        Entry("BEFORE.ZIP", "12-14-26", "One day before"),
                        Entry("TODAY.ZIP", "12-22-26", "Today")})}},
       Lines({Entry("ONDAY.ZIP", "12-15-26", "On the cut-off day"),
              Entry("TODAY.ZIP", "12-22-26", "Today")})},
      {"TwoDigitYearsBelow80AreThisCentury",
       {"--new-since=2000-01-01"},
       Lines({"OUTFILE=LIST.TXT", "DIR1"}),
       {{"DIR1",
         Lines({Entry("Y1999.ZIP", "12-31-99", "1999"), Entry("Y2001.ZIP", "06-30-01", "2001"),
                Entry("Y1980.ZIP", "01-01-80", "1980"), Entry("Y2079.ZIP", "12-31-79", "2079")})}},
       Lines({Entry("Y2001.ZIP", "06-30-01", "2001"), Entry("Y2079.ZIP", "12-31-79", "2079")})},
      {"ContinuationLinesGoWithTheirEntry",
       {"--new-since=2024-05-01"},
       Lines({"OUTFILE=LIST.TXT", "UPBYREC=NO", "DIR1"}),
       {{"DIR1",
         Lines({"@X0E Heading of the directory", Entry("OLD.ZIP", "04-30-24", "Old"),
                More("old text"), More("Uploaded by: Old"), Entry("NEW.ZIP", "05-01-24", "New"),
                More("new text|bar"), More("Uploaded by: New"), "text line after",
                " blank-led line after a text line"})}},
       // The directory's own lines stay with the kept entry; "Uploaded by"
       // still follows UPBYREC=; a line after a text line belongs to no
       // entry.
       Lines({"@X0E Heading of the directory", Entry("NEW.ZIP", "05-01-24", "New"),
              std::string(31, ' ') + "  new text|bar", "text line after",
              " blank-led line after a text line"})},
      {"ADirectoryWithoutNewEntriesIsLeftOutWithItsHeader",
       {"--new-since=2024-05-01"},
       Lines({"OUTFILE=LIST.TXT", "PAGEBRK=10", "DIR1", "DIR2", "DIR3"}),
       {{"DIR1", Lines({"%KLV0000.001", Entry("NEW.ZIP", "05-02-24", "New")})},
        {"DIR2", old_dir},
        {"DIR3", ""},
        {"KLV0000.001", Lines({"First header"})},
        {"KLV0000.002", Lines({"Second header"})}},
       Lines({Heading("", 1), "First header", Entry("NEW.ZIP", "05-02-24", "New")})},
      {"AnUnreadableDateIsKept",
       {"--new-since=2024-05-01"},
       Lines({"OUTFILE=LIST.TXT", "DIR1"}),
       {{"DIR1", Lines({Entry("FEB30.ZIP", "02-30-24", "No such day"),
                        Entry("SLASH.ZIP", "05/02/24", "Other separators"), "SHORT.ZIP     1000",
                        Entry("OLD.ZIP", "01-01-24", "Old")})}},
       Lines({Entry("FEB30.ZIP", "02-30-24", "No such day"),
              Entry("SLASH.ZIP", "05/02/24", "Other separators"), "SHORT.ZIP     1000"})},
      {"TheShortenedListHasItsOwnPageBreaks",
       {"--new-since=2024-05-01"},
       Lines({"OUTFILE=LIST.TXT", "PAGEBRK=3", "BBSNAME=My BBS", "DIR1"}),
       {{"DIR1", Lines({Entry("A.ZIP", "05-01-24", "A"), Entry("OLD1.ZIP", "01-01-24", "old"),
                        Entry("B.ZIP", "05-01-24", "B"), Entry("OLD2.ZIP", "01-01-24", "old"),
                        Entry("C.ZIP", "05-01-24", "C"), Entry("D.ZIP", "05-01-24", "D")})}},
       Lines({Entry("A.ZIP", "05-01-24", "A"), Entry("B.ZIP", "05-01-24", "B"),
              Entry("C.ZIP", "05-01-24", "C"), Heading("My BBS", 1), kDoubleLine,
              Entry("D.ZIP", "05-01-24", "D")})},
      {"TopBottomAndCopiedFilesStay",
       {"--new-since=2024-05-01"},
       Lines({"OUTFILE=LIST.TXT", "TOPFILE=TOP", "BOTFILE=BOT", "/M:MID", "DIR1"}),
       {{"TOP", Lines({"top"})},
        {"BOT", Lines({"bottom"})},
        {"MID", Lines({"middle"})},
        {"DIR1", ""}},
       Lines({"top", "middle", "bottom"})},
  };
}

TEST_F(NewFilesTest, TheListKeepsTheNewEntries) {
  for (const NewFilesCase& c : NewFilesCases()) {
    SCOPED_TRACE(c.name);
    // Nothing clears the files between cases, so a case has to put every file its config names,
    // even an empty DIR1; otherwise it would read the one an earlier case left.
    for (const auto& [name, bytes] : c.files) Put(name, bytes);
    EXPECT_EQ(RunWith(c.config, c.arguments), ListBuilder::kExitOk);
    // LIST.TXT is still there from the case before. As neighbouring cases expect different lists,
    // a run that wrote nothing fails here.
    EXPECT_EQ(Get("LIST.TXT"), c.expected);
  }
}

TEST_F(NewFilesTest, TheReportCountsWhatWasKeptAndLeftOut) {
  // Month 13 makes the date of BAD.ZIP unreadable, so the entry is kept although it cannot be
  // compared with the cut-off.
  Put("DIR1", Lines({Entry("NEW.ZIP", "12-20-26", "New"), Entry("BAD.ZIP", "13-01-26", "Bad"),
                     Entry("OLD.ZIP", "12-01-26", "Old")}));
  // The same name as in DIR1 on purpose: entries are counted per directory, which gives two older
  // ones, and DIR2 has nothing else to keep.
  Put("DIR2", Lines({Entry("OLD.ZIP", "12-01-26", "Old")}));
  EXPECT_EQ(RunWith(Lines({"OUTFILE=LIST.TXT", "DIR1", "DIR2"}), {"--new-days=7"}),
            ListBuilder::kExitOk);
  EXPECT_TRUE(ScreenHas("New files only: entries dated 2026-12-15 or later"));
  EXPECT_TRUE(
      ScreenHas("New files: 2 entries kept, 2 older left out, 1 directory without new files"));
  // This entry is also among the 2 kept above: NEW.ZIP and BAD.ZIP.
  EXPECT_TRUE(ScreenHas("New files: 1 entry kept whose date could not be read"));
}

TEST_F(NewFilesTest, OutWritesAnotherFileAndLeavesOutfileUntouched) {
  Put("ALLFILES.TXT", "yesterday's list\r\n");
  Put("DIR1", Lines({Entry("NEW.ZIP", "12-20-26", "New"), Entry("OLD.ZIP", "12-01-26", "Old")}));
  EXPECT_EQ(
      RunWith(Lines({"OUTFILE=ALLFILES.TXT", "DIR1"}), {"--new-days=7", "--out=NEWFILES.TXT"}),
      ListBuilder::kExitOk);
  EXPECT_EQ(Get("ALLFILES.TXT"), "yesterday's list\r\n");
  EXPECT_EQ(Get("NEWFILES.TXT"), Lines({Entry("NEW.ZIP", "12-20-26", "New")}));
  EXPECT_TRUE(ScreenHas("OUTFILE=NEWFILES.TXT"));
  // Given --out, the settings need no OUTFILE= of their own.
  EXPECT_EQ(RunWith(Lines({"DIR1"}), {"--out=ALL2.TXT"}), ListBuilder::kExitOk);
  // Without a --new option nothing is filtered: --out alone gives the full list, OLD.ZIP included.
  // With no page breaks, header or top file, that is DIR1 byte for byte.
  EXPECT_EQ(Get("ALL2.TXT"), Get("DIR1"));
}

TEST_F(NewFilesTest, AnOptionThatCannotBeReadAbortsBeforeAnythingIsWritten) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--new-days=seven"}, "KLVList ERROR: --new-days=seven is not a number of days"},
      {{"--new-days=-1"}, "KLVList ERROR: --new-days=-1 is not a number of days"},
      {{"--new-since=2023-02-29"},
       "KLVList ERROR: --new-since=2023-02-29 is not a date YYYY-MM-DD"},
      {{"--new-since=24-05-01"}, "KLVList ERROR: --new-since=24-05-01 is not a date YYYY-MM-DD"},
      {{"--out="}, "KLVList ERROR: --out= names no file"},
      {{"--new-days=1", "--new-since=2024-01-01"},
       "KLVList ERROR: --new-days= and --new-since= cannot be used together"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(RunWith(Lines({"OUTFILE=LIST.TXT"}), c.arguments), ListBuilder::kExitAborted);
    EXPECT_TRUE(ScreenHas(c.message));
    EXPECT_TRUE(ScreenHas("Program: KLVList  ABORTED..."));
    // No case here creates LIST.TXT, so finding it would mean that a run had opened its output
    // before checking the options.
    EXPECT_FALSE(Exists("LIST.TXT"));
  }
}

// A new entry longer than a read hands over (a megabyte): the heading held
// before it goes into the list as its own line, the entry whole.
TEST_F(NewFilesTest, ALongNewEntryAfterHeldLinesIsCopiedWhole) {
  const std::string entry =
      Entry("LONG.ZIP", "12-20-26", std::string(DosFiles::kMaxLineBytes + 40, 'd'));
  // The heading can only be written once a new entry shows that the directory belongs in the list.
  // The continuation line after the long entry checks that the filter still knows which entry it
  // follows.
  Put("DIR1", Lines({"@X0E New games", entry, More("and more")}));
  EXPECT_EQ(RunWith(Lines({"OUTFILE=LIST.TXT", "DIR1"}), {"--new-days=7"}), ListBuilder::kExitOk);
  // The bar in column 32 is blanked, as by default in every list.
  EXPECT_EQ(Get("LIST.TXT"), Lines({"@X0E New games", entry, std::string(33, ' ') + "and more"}));
}

TEST(ListArguments, OnlyTheNewOptionsAreTakenOut) {
  ListArguments parsed =
      ParseListArguments({"KLVLIST.CFG", "--new-days=7", "--out=NEW.TXT", "--x"});
  // The file name and the unknown --x stay, in the order given.
  EXPECT_EQ(parsed.rest, (std::vector<std::string>{"KLVLIST.CFG", "--x"}));
  EXPECT_EQ(parsed.options.new_days, 7);
  EXPECT_EQ(parsed.options.out_file, "NEW.TXT");
  EXPECT_TRUE(parsed.options.error.empty());
  parsed = ParseListArguments({"--new-since=2024-02-29"});
  // 29 February is accepted in the leap year 2024; the same day in 2023 is refused in the test of
  // unreadable options.
  EXPECT_EQ(parsed.options.new_since, (CalendarDate{2024, 2, 29}));
}

TEST(NewFilesDates, DayNumbersCountEveryDay) {
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(DayNumber({2000, 3, 1}) - DayNumber({2000, 2, 28}), 2);  // a leap century
  // Both days lie before 1970, so this also covers negative day numbers.
  EXPECT_EQ(DayNumber({1900, 3, 1}) - DayNumber({1900, 2, 28}), 1);  // not a leap year
  // The range covers the years a two-digit date can mean, 1980 to 2079, with a margin at both
  // ends. A step of 17 days is shorter than any month, so every month in it is tried.
  for (long long day = DayNumber({1979, 12, 1}); day < DayNumber({2081, 1, 1}); day += 17) {
    EXPECT_EQ(DayNumber(DateOfDayNumber(day)), day);
  }
  // Going back seven days from 3 January crosses both the month and the year.
  EXPECT_EQ(IsoDateText(DateOfDayNumber(DayNumber({2027, 1, 3}) - 7)), "2026-12-27");
}

TEST(NewFilesFilterTest, HeldLinesStopAtTheirBoundAndTheEntryIsStillKept) {
  NewFilesFilter filter(CalendarDate{2026, 1, 1}, 10);
  std::vector<std::string> written;
  // The line is copied into a string, since a view is only good as long as the bytes it points to.
  auto write = [&](std::string_view line) { written.emplace_back(line); };
  const std::string entry = "NEW.ZIP         12345  05-02-26  New";
  for (const char* line : {"Heading", "Two", "Three"}) filter.Take(line, write);
  // The entry itself is not measured against the bound of 10: it is written whole, after the held
  // lines and in their order. The sum 7 + 3 reaches the bound exactly and still fits, so line ends
  // are not counted.
  filter.Take(entry, write);
  // "Heading" (7) and "Two" (3) fill the 10 bytes; "Three" is left out.
  EXPECT_EQ(written, (std::vector<std::string>{"Heading", "Two", entry}));
  // The directory had a kept entry, so it counts as one with new files even though a held line was
  // lost.
  EXPECT_TRUE(filter.EndDirectory());
}

}  // namespace
}  // namespace kalvo::testing
