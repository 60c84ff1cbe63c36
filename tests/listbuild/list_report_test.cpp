// What a run reports on the screen, line after line, and how it ends:
// aborts, bypassed files, and failures while reading and writing.
#include "list_fixture.h"
#include "platform/keyboard/keys.h"
#include "support/fault_seam.h"

namespace kalvo::testing {
namespace {

TEST_F(ListBuildTest, ReportsEveryStep) {
  Put("TOP.TXT", Lines({"Top"}));
  Put("BOT.TXT", Lines({"Bottom"}));
  Put("EXTRA.TXT", Lines({"Extra"}));
  Put("DIR1", Lines({"L1", "L2", "L3"}));
  Put("DIR2", "");
  EXPECT_EQ(Run(Lines({"TOPFILE=TOP.TXT", "OUTFILE=LIST.TXT", "BOTFILE=BOT.TXT", "DIR1",
                       "/M:EXTRA.TXT", "DIR2"}),
                "   klvlist.cfg"),
            ListBuilder::kExitOk);
  EXPECT_EQ(ScreenLines(), (std::vector<std::string>{
                               "KLVList: OPENing/Processing CONFIGURATION FILE...",
                               "KLVList: Parameter Settings for this run are:",
                               "HEADERS=YES",
                               "UPBYREC=YES",
                               "TOPFILE=TOP.TXT",
                               "OUTFILE=LIST.TXT",
                               "BOTFILE=BOT.TXT",
                               "Merging File:TOP.TXT",
                               "Adding Directory: DIR1     3",
                               "Merging File:EXTRA.TXT",
                               "Adding Directory: DIR2",
                               "About to add the BOTFILE=BOT.TXT",
                               "Merging File:BOT.TXT",
                           }));
  EXPECT_EQ(Beeps(), 0);
}

struct AbortCase {
  const char* name;
  std::string command_tail;
  std::string config;
  std::vector<std::string> last_lines;  // the end of the report, trailing blanks removed
};

std::vector<AbortCase> AbortCases() {
  return {
      {"MissingConfiguration",
       "  nothere.cfg",
       "",
       {"KLVList: OPENing/Processing CONFIGURATION FILE...", "Er code= 53",
        "KLVList ERROR: Could not OPEN (NOTHERE.CFG) Configuration File...",
        "Program: KLVList  ABORTED..."}},
      {"EmptyCommandLine",
       "",
       "",
       {"KLVList ERROR: Could not OPEN () Configuration File...", "Program: KLVList  ABORTED..."}},
      {"MissingOutfile",
       "KLVLIST.CFG",
       Lines({"TOPFILE=TOP.TXT", "OUTFILE=", "DIR1"}),
       {"TOPFILE=TOP.TXT", "OUTFILE=No OUTFILE was Specified in KLVLIST.CFG !! This is REQUIRED!",
        "Program: KLVList  ABORTED..."}},
      {"OutfileCannotBeCreated",
       "KLVLIST.CFG",
       Lines({"OUTFILE=NODIR\\LIST.TXT", "DIR1"}),
       {"BOTFILE=NONE", "Er code= 76",
        "KLVLIST ERROR: OUTFILE(NODIR\\LIST.TXT) File Could NOT be OPENED!",
        "Program: KLVList  ABORTED..."}},
      {"MissingDirFileInTheMiddle",
       "KLVLIST.CFG",
       Lines({"OUTFILE=LIST.TXT", "BOTFILE=DIR1", "DIR1", "DIR2", "DIR1"}),
       {"Adding Directory: DIR1     1", "Er code= 53",
        "KLVList ERROR: DirFilename(DIR2) File not found", "Program: KLVList  ABORTED..."}},
  };
}

class AbortTest : public ListBuildTest, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(AbortTest, AbortsWithItsMessage) {
  const AbortCase& c = GetParam();
  Put("DIR1", Lines({"L1"}));
  ListBuilder builder(host_->platform());
  if (!c.config.empty()) Put("KLVLIST.CFG", c.config);
  EXPECT_EQ(builder.Run(c.command_tail), ListBuilder::kExitAborted);
  std::vector<std::string> lines = ScreenLines();
  ASSERT_GE(lines.size(), c.last_lines.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - c.last_lines.size(), lines.end()), c.last_lines);
  EXPECT_EQ(Beeps(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AbortTest, ::testing::ValuesIn(AbortCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A DIR file missing mid-run aborts it: the list callers download is the
// previous one, whole, and no part of the new one is left about.
TEST_F(ListBuildTest, AbortKeepsThePreviousList) {
  Put("LIST.TXT", Lines({"Previous list"}));
  Put("TOP.TXT", Lines({"Top"}));
  Put("DIR1", Lines({"L1"}));
  Put("DIR3", Lines({"L3"}));
  Run(Lines({"OUTFILE=LIST.TXT", "TOPFILE=TOP.TXT", "BOTFILE=TOP.TXT", "DIR1", "DIR2", "DIR3"}));
  EXPECT_EQ(Get("LIST.TXT"), Lines({"Previous list"}));
  EXPECT_FALSE(Exists("LIST.TXT.NEW"));
}

TEST_F(ListBuildTest, MissingCopiedFilesAreBypassed) {
  Put("DIR1", Lines({"L1"}));
  EXPECT_EQ(Run(Lines({"OUTFILE=LIST.TXT", "TOPFILE=NOTOP.TXT", "BOTFILE=NOBOT.TXT", "/m:nom.txt",
                       "DIR1"})),
            ListBuilder::kExitFileErrors);
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.end()),
            (std::vector<std::string>{
                "Merging File:NOTOP.TXT", "Er code= 53",
                "KLVLIST ERROR: Could not OPEN (NOTOP.TXT) Bypassed...", "Merging File:nom.txt",
                "Er code= 53", "KLVLIST ERROR: Could not OPEN (nom.txt) Bypassed...",
                "Adding Directory: DIR1     1", "About to add the BOTFILE=NOBOT.TXT",
                "Merging File:NOBOT.TXT", "Er code= 53",
                "KLVLIST ERROR: Could not OPEN (NOBOT.TXT) Bypassed..."}));
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(Get("LIST.TXT"), Lines({"L1"}));
}

TEST_F(ListBuildTest, MissingHeaderIsReportedAndTheCountGoesOn) {
  Put("DIR1", Lines({"L1", "%KLV0000.001", "L2"}));
  EXPECT_EQ(Run(Lines({"OUTFILE=LIST.TXT", "DIR1"})), ListBuilder::kExitFileErrors);
  std::vector<std::string> lines = ScreenLines();
  // The message needs lines of its own, so the progress line is printed
  // again below it with the count of the whole file.
  EXPECT_EQ(
      std::vector<std::string>(lines.begin() + 7, lines.end()),
      (std::vector<std::string>{"Adding Directory: DIR1     1", "Er code= 53",
                                "KLVLIST ERROR: HEADER FILE(%KLV0000.001) OPEN ERROR. Bypassed...",
                                "Adding Directory: DIR1     2", "No BOTFILE requested..."}));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Get("LIST.TXT"), Lines({"L1", "L2"}));
}

TEST_F(ListBuildTest, CountOfALongDirNameGoesWhereTheLineWrapped) {
  Put("SUBDIR01/SUBDIR02/SUBDIR03/SUBDIR04/SUBDIR05/SUBDIR06/DIRFILE1", Lines({"L1", "L2", "L3"}));
  Put("SUBDIR01/SUBDIR02/SUBDIR03/SUBDIR04/SUBDIR05/SUBDIR06/DIRF1", Lines({"L1", "L2", "L3"}));
  const std::string sub = "SUBDIR01\\SUBDIR02\\SUBDIR03\\SUBDIR04\\SUBDIR05\\SUBDIR06\\";
  // "Adding Directory: " and 62 characters fill the row, so the six count
  // columns start the next row; with 59 characters they straddle the two.
  const std::string fills = sub + "DIRFILE1";
  const std::string straddles = sub + "DIRF1";
  ASSERT_EQ(fills.size(), 62u);
  ASSERT_EQ(straddles.size(), 59u);
  EXPECT_EQ(Run(Lines({"OUTFILE=LIST.TXT", fills, straddles})), ListBuilder::kExitOk);
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.end()),
            (std::vector<std::string>{"Adding Directory: " + fills, "     3",
                                      "Adding Directory: " + straddles, "  3",
                                      "No BOTFILE requested..."}));
}

/// A display that keeps every line as it is ended, as the running report
/// on standard output does.
class LineLogDisplay : public Display {
 public:
  void Refresh(const Screen&) override {}
  void Present(const Screen&) override {}
  void LineEnded(const Screen& screen, int row) override {
    std::string line = screen.RowText(row);
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

TEST_F(ListBuildTest, EveryRowReachesTheRunningReport) {
  // Messages and progress lines longer than a row: each of their rows must
  // be ended on its own, or a report of ended lines loses the first ones.
  const std::string sub = "SUBDIR01/SUBDIR02/SUBDIR03/SUBDIR04/SUBDIR05/SUBDIR06/";
  Put(sub + "DIRFILE1", Lines({"L1", "%KLV0000.001", "L2"}));
  Put(sub + "DIRF1", Lines({"L1"}));
  const std::string dos_sub = "SUBDIR01\\SUBDIR02\\SUBDIR03\\SUBDIR04\\SUBDIR05\\SUBDIR06\\";
  Put("KLVLIST.CFG", Lines({"OUTFILE=LIST.TXT", "TOPFILE=" + dos_sub + "A_MISSING_TOP_FILE.TXT",
                            dos_sub + "DIRFILE1", dos_sub + "DIRF1"}));
  LineLogDisplay log;
  Console console(log);
  Platform platform(console, host_->keyboard, host_->sound, host_->clock, host_->files,
                    host_->commands, /*watched=*/false);
  ListBuilder builder(platform);
  EXPECT_EQ(builder.Run("KLVLIST.CFG"), ListBuilder::kExitFileErrors);  // the top file is missing

  std::vector<std::string> rows;
  for (int row = 1; row < console.row(); ++row) {
    std::string line = console.screen().RowText(row);
    line.erase(line.find_last_not_of(' ') + 1);
    rows.push_back(line);
  }
  ASSERT_GT(rows.size(), 20u);
  EXPECT_EQ(log.lines, rows);
}

TEST_F(ListBuildTest, SevenDigitCountThatWrapsStaysOnItsLine) {
  // "Adding Directory: " and 56 characters leave exactly six columns on the
  // row; a count of a million lines needs a seventh on the next row.
  const std::string name = "DIR" + std::string(53, '1');
  std::string dir;
  dir.reserve(3'100'000);
  for (int i = 0; i < 1'001'000; ++i) dir += "x\r\n";
  Put(name, dir);
  EXPECT_EQ(Run(Lines({"OUTFILE=LIST.TXT", name})), ListBuilder::kExitOk);
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.end()),
            (std::vector<std::string>{"Adding Directory: " + name + "100100", "0",
                                      "No BOTFILE requested..."}));
}

TEST_F(ListBuildTest, FailedWriteIsReportedAndTheRunGoesOn) {
  Put("DIR1", Lines({"L1"}));
  Put("LIST.TXT", Lines({"Previous list"}));
  FaultPlan disk_full;
  disk_full.fail_write_at = 1;
  ScopedFaultPlan faults(disk_full);
  EXPECT_EQ(Run(Lines({"OUTFILE=LIST.TXT", "DIR1"})), ListBuilder::kExitFileErrors);
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"No BOTFILE requested...", "Er code= 61",
                                      "KLVLIST ERROR: OUTFILE(LIST.TXT) NOT CHANGED! New list "
                                      "incomplete..."}));
  // The list that lost bytes does not take the previous one's place.
  EXPECT_EQ(Get("LIST.TXT"), Lines({"Previous list"}));
  EXPECT_FALSE(Exists("LIST.TXT.NEW"));
}

TEST_F(ListBuildTest, FailedReadEndsThatFileOnly) {
  Put("DIR1", Lines({"L1", "L2"}));
  Put("BOT.TXT", Lines({"Bottom"}));
  FaultPlan bad_read;
  bad_read.fail_read_at = 2;  // the configuration file, then the first DIR file
  ScopedFaultPlan faults(bad_read);
  EXPECT_EQ(Run(Lines({"OUTFILE=LIST.TXT", "BOTFILE=BOT.TXT", "DIR1", "DIR1"})),
            ListBuilder::kExitFileErrors);
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.end()),
            (std::vector<std::string>{"Adding Directory: DIR1", "Er code= 57",
                                      "Adding Directory: DIR1", "Adding Directory: DIR1     2",
                                      "About to add the BOTFILE=BOT.TXT", "Merging File:BOT.TXT"}));
  EXPECT_EQ(Get("LIST.TXT"), Lines({"L1", "L2", "Bottom"}));
}

}  // namespace
}  // namespace kalvo::testing

namespace kalvo::testing {
namespace {

TEST_F(ListBuildTest, CtrlCInALongDirFileEndsTheRunAndKeepsThePreviousList) {
  std::string dir;
  for (int i = 0; i < 20000; ++i) dir += "FILE" + std::to_string(i) + ".ZIP\r\n";
  Put("DIR1", dir);
  Put("LIST.TXT", Lines({"Previous list"}));
  // Pressed once the run is well into the DIR file, where the keyboard is
  // serviced only every so many lines.
  host_->keys.Press(keys::kCtrlC, 0, 40);
  ListBuilder builder(host_->platform());
  Put("KLVLIST.CFG", Lines({"OUTFILE=LIST.TXT", "DIR1"}));
  EXPECT_THROW(builder.Run("KLVLIST.CFG"), Interrupted);
  // Stopped in the middle of the DIR file.
  EXPECT_NE(host_->ScreenText().find("Adding Directory: DIR1"), std::string::npos);
  EXPECT_EQ(Get("LIST.TXT"), Lines({"Previous list"}));
  EXPECT_FALSE(Exists("LIST.TXT.NEW"));
}

}  // namespace
}  // namespace kalvo::testing
