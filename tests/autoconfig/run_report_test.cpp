// The report of a run nobody watched: what became of every chosen
// conference's configuration file and of HEADS.BAT, and a summary line,
// also for a run that stopped early.
#include "autoconfig_fixture.h"
#include "platform/keyboard/keyboard.h"

namespace kalvo {
namespace {

class RunReportTest : public AutoConfigTest {
 protected:
  RunReportTest() {
    Put("L", DirList({{"C:\\D1", "One"}}));
    Put("PCB/MAIN/CNAMES", Cnames({
                               {"Main", "C:\\UP", "C:\\M0", "C:\\L"},
                               {"Kept", "C:\\UP", "C:\\M1", "C:\\L"},
                               {"No menu", "C:\\UP", "", "C:\\L"},
                               {"No list file", "C:\\UP", "C:\\M3", "C:\\NOPE"},
                               {"Not chosen", "C:\\UP", "C:\\M4", "C:\\L"},
                           }));
  }
  static constexpr std::string_view kConferences = "0,1,2,3";
  const std::vector<std::string> kFileLines = {
      "Conference 0000 CONF0000.CFG: written",
      "Conference 0001 CONF0001.CFG: kept (it exists; the answer was N)",
      "Conference 0002 CONF0002.CFG: not created (no menu or directory list file in CNAMES)",
      "Conference 0003 CONF0003.CFG: written without its directories (error 53 on C:\\NOPE)",
  };
};

TEST_F(RunReportTest, EachFileAndHeadsBat) {
  struct Case {
    const char* name;
    std::string offer;  // the keys from the offer on
    std::string batch_line;
    std::string summary_end;
    std::function<void()> spoil = [] {};
  };
  const Case cases[] = {
      // CFG.LST lists CONF0000, CONF0001 and CONF0003.
      {"written", "Y\r\rB\r\r", "HEADS.BAT: written (3 configuration files)", "HEADS.BAT written"},
      {"declined", "N\r", "HEADS.BAT: not written (the offer was answered N)",
       "HEADS.BAT not written"},
      {"failed", "Y\r\rB\r\r", "HEADS.BAT: not written (error 75)", "HEADS.BAT not written",
       [this] { MakeFolder("HEADS.$$$"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"CONF0000.CFG", "CONF0002.CFG", "CONF0003.CFG", "HEADS.BAT"})
      std::remove(Host(name).c_str());
    Put("CONF0001.CFG", "kept");
    MoveTo(root_);
    c.spoil();
    // The directory list file of conference 3 is missing: an error shown.
    EXPECT_EQ(Run(Answers(std::string(kConferences)) + "N" + c.offer), 1);
    std::vector<std::string> expected = kFileLines;
    expected.push_back(c.batch_line);
    expected.push_back("kvconfig: 4 conferences: 2 written, 1 kept, 1 not created; " +
                       c.summary_end);
    EXPECT_EQ(ReportLines(record_), expected);
    EXPECT_EQ(Get("CONF0001.CFG"), "kept");
    EXPECT_EQ(record_.refusals, std::vector<std::string>{});
  }
}

TEST_F(RunReportTest, RunsThatStopEarly) {
  // The review declined: nothing written.
  EXPECT_EQ(Run("0\rTest BBS\r\r\rN\r"), 0);
  EXPECT_EQ(ReportLines(record_),
            (std::vector<std::string>{
                "HEADS.BAT: not written",
                "kvconfig: no configuration file written; HEADS.BAT not written; stopped: the "
                "review was answered N"}));

  // The input ends at the overwrite question of conference 1: the report
  // still tells what was written before.
  Put("CONF0001.CFG", "kept");
  MoveTo(root_);
  EXPECT_THROW(Run(Answers(std::string(kConferences))), InputEnded);
  EXPECT_EQ(ReportLines(record_), (std::vector<std::string>{
                                      kFileLines[0],
                                      "HEADS.BAT: not written (the run ended before it)",
                                      "kvconfig: 1 conference: 1 written, 0 kept, 0 not "
                                      "created; HEADS.BAT not written",
                                  }));
}

TEST_F(RunReportTest, AllConferencesLeaveOutTheBlocksWithoutDirectories) {
  // "9999" chooses the conferences with directories; an empty block named
  // on its own is reported (above).
  Put("CONF0001.CFG", "kept");
  EXPECT_EQ(Run(Answers("9999") + "NN\r"), 1);
  EXPECT_EQ(ReportLines(record_),
            (std::vector<std::string>{
                kFileLines[0],
                kFileLines[1],
                kFileLines[3],
                "Conference 0004 CONF0004.CFG: written",
                "HEADS.BAT: not written (the offer was answered N)",
                "kvconfig: 4 conferences: 3 written, 1 kept, 0 not created; HEADS.BAT not written",
            }));
}

}  // namespace
}  // namespace kalvo
