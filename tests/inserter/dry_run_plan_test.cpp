// What kvinclud's dry run says of a DIR file: how the lines above its
// first file entry would change, and that the backup comes before the
// rewrite, as the run makes them. Whether it changes nothing and names
// what the run changes is tried on the real programs
// (tests/end_to_end/dry_run_test.cpp).
#include <sstream>

#include "inserter_fixture.h"

namespace kalvo {
namespace {

using DryRunPlanTest = InserterTest;

TEST_F(DryRunPlanTest, SaysWhatBecomesOfTheLinesAboveTheFirstEntry) {
  const std::string entry = Entry("GAMES.ZIP", "1234", "A game");
  const std::string filespec = "%D:\\HDRS\\KLV0000.001";
  struct Case {
    const char* name;
    std::string dir_file;
    std::string detail;
  };
  const Case cases[] = {
      {"entry first", Lines({entry}), "filespec line added"},
      {"empty file", "", "filespec line added"},
      {"its own filespec line", Lines({filespec, entry}), "filespec line already in place"},
      {"an older filespec line", Lines({"%D:\\OLD\\KLV0000.001", entry}), "filespec line replaced"},
      {"a title and a blank line", Lines({"Title", "", entry}),
       "2 lines above the first file entry replaced by the filespec line"},
      {"its own filespec line and a title", Lines({filespec, "Title", entry}),
       "2 lines above the first file entry replaced by the filespec line"},
      {"a title and no entry", Lines({"Title"}),
       "1 line above the first file entry replaced by the filespec line"},
      // Longer than one read hands over: compared whole, not by its start.
      {"a long line that begins as the filespec line",
       Lines({filespec + std::string(3 << 20, 'x'), entry}), "filespec line replaced"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UsePipedInput();
    Put("CONF0000.CFG", "BBS\r\nMENU0,D:\\HDRS\\\r\n1,D:\\DIR1,0,0,0,A\r\n");
    Put("d/DIR1", c.dir_file);
    DryRunReport plan("kvinclud");
    std::ostringstream report;
    host_->platform().report = &report;
    host_->keys.Type(" 0\r");
    EXPECT_EQ(RunKvinclud(host_->platform(), &plan), 0);
    DosFiles& files = host_->files;
    const std::string dir = files.WithLinuxPath("D:\\DIR1");
    const std::string backup = files.WithLinuxPath("D:\\DBKP0000.001");
    EXPECT_EQ(plan.lines(), (std::vector<std::string>{
                                "kvinclud: would create " + files.WithLinuxPath("KALVO.INC"),
                                "kvinclud: would create " + backup,
                                "kvinclud: would rewrite " + dir + ": " + c.detail}));
    // Printed as found, the count line last.
    std::string printed;
    for (const std::string& line : plan.lines()) printed += line + "\n";
    EXPECT_EQ(report.str(), printed + plan.CountLine());
    EXPECT_EQ(Get("d/DIR1"), c.dir_file);
    EXPECT_FALSE(Exists("KALVO.INC"));
  }
}

}  // namespace
}  // namespace kalvo
