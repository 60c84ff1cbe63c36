#include "common/dry_run_report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kalvo {
namespace {

TEST(DryRunReportTest, EachKindOfChangeHasItsFixedFormAndTheCountLineSumsThem) {
  DryRunReport report("kvinclud");
  const std::string file = "C:\\PCB\\DIR1 (Linux path /b/PCB/DIR1)";
  report.Add(PlannedChange::kCreate, file);
  report.Add(PlannedChange::kReplace, file);
  report.Add(PlannedChange::kRewrite, file, "filespec line added");
  report.Add(PlannedChange::kRename, file, "DIR1.OLD");
  report.Add(PlannedChange::kDelete, file);
  report.Add(PlannedChange::kRescan, file, "directory 3");
  std::ostringstream out;
  report.Print(out);
  EXPECT_EQ(out.str(), "kvinclud: would create " + file + "\n" + "kvinclud: would replace " + file +
                           "\n" + "kvinclud: would rewrite " + file + ": filespec line added\n" +
                           "kvinclud: would rename " + file + " to DIR1.OLD\n" +
                           "kvinclud: would delete " + file + "\n" +
                           "kvinclud: would rescan directory 3, " + file + "\n");
  EXPECT_EQ(report.CountLine(),
            "kvinclud: dry run: 5 files would change, 1 directory would be rescanned; "
            "nothing was written\n");
}

TEST(DryRunReportTest, NothingToChangeSaysSo) {
  DryRunReport report("kalvo30");
  EXPECT_EQ(report.CountLine(), "kalvo30: dry run: 0 files would change; nothing was written\n");
  report.Add(PlannedChange::kCreate, "X");
  EXPECT_EQ(report.CountLine(), "kalvo30: dry run: 1 file would change; nothing was written\n");
}

}  // namespace
}  // namespace kalvo
