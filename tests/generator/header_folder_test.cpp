// A run that writes many header files reads their folder's names a few
// times, not once for each header: the temporary names it makes there never
// exist beforehand, and the look-up of a missing name without regard to
// case would otherwise list the whole folder.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "support/fault_seam.h"

namespace kalvo::testing {
namespace {

class HeaderFolderTest : public BoardTest {};

TEST_F(HeaderFolderTest, ForcedRunListsTheHeaderFolderAFewTimesWhateverItsSize) {
  constexpr int kDirectories = 60;
  std::string config = "Board\r\nMENU,HEADS\\\r\n";
  for (int n = 1; n <= kDirectories; ++n) {
    config += std::to_string(n) + ",DIR" + std::to_string(n) + ",000000000000,0,0,Dir\r\n";
    Put("DIR" + std::to_string(n), "ONE.ZIP           100  01-02-94  one\r\n");
  }
  Put("CONF0012.CFG", config);
  for (int threads : {0, 4}) {
    SCOPED_TRACE(threads);
    // Every header file is stale; one is in the sysop's own spelling, and
    // the run writes that file and makes no second one beside it.
    for (int n = 1; n <= kDirectories; ++n) {
      std::string digits = std::to_string(1000 + n).substr(1);
      Put(n == 2 ? "HEADS/klv0012.002" : "HEADS/KLV0012." + digits, "old header");
    }
    FaultPlan plan;
    {
      ScopedFaultPlan counting(plan);
      ASSERT_EQ(RunKalvo30(host_->platform(), "CONF0012.CFG/F", threads), 0);
    }
    EXPECT_LE(plan.folder_listings["HEADS"], 2);
    EXPECT_NE(Get("HEADS/klv0012.002"), "old header");
    EXPECT_FALSE(Exists("HEADS/KLV0012.002"));
    EXPECT_NE(Get("HEADS/KLV0012.060"), "old header");
  }
}

}  // namespace
}  // namespace kalvo::testing
