// A run whose configuration file, DIR menu and header files would get their
// own bytes again leaves them as they are, with their times, and no work
// file behind; a run that changes them replaces them as before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "board_fixture.h"
#include "support/fault_seam.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;

class UnchangedFilesTest : public BoardTest {
 protected:
  UnchangedFilesTest() {
    Put("CONF0012.CFG", "Board\r\nMENU,HEADS\\\r\n1,DIR1,000000000000,0,0,One\r\n");
    Put("DIR1", "ONE.ZIP           500  03-04-95  One file\r\n");
    Touch("DIR1", 1995, 3, 4, 10, 0, 0);
    MakeFolder("HEADS");
    EXPECT_EQ(Run("CONF0012.CFG"), 0);  // stores the stamp
  }
  /// Gives both files an old time; true when a run left it to both.
  void AgeFiles() {
    Touch("CONF0012.CFG", 2001, 1, 1, 0, 0, 0);
    Touch("MENU", 2001, 1, 1, 0, 0, 0);
    Touch("HEADS/KLV0012.001", 2001, 1, 1, 0, 0, 0);
    aged_ = fs::last_write_time(Host("CONF0012.CFG"));
  }
  bool Kept(const std::string& rel) const { return fs::last_write_time(Host(rel)) == aged_; }
  fs::file_time_type aged_;
};

TEST_F(UnchangedFilesTest, RerunKeepsTheFilesAndTheirTimes) {
  const std::string config = Get("CONF0012.CFG");
  const std::string menu = Get("MENU");
  const std::string header = Get("HEADS/KLV0012.001");
  for (const char* tail : {"CONF0012.CFG", "CONF0012.CFG/F", "CONF0012.CFG/M"}) {
    AgeFiles();
    EXPECT_EQ(Run(tail), 0) << tail;
    EXPECT_TRUE(Kept("CONF0012.CFG")) << tail;
    EXPECT_TRUE(Kept("MENU")) << tail;
    EXPECT_EQ(Get("CONF0012.CFG"), config) << tail;
    EXPECT_EQ(Get("MENU"), menu) << tail;
    // The forced run writes the header again, with the same bytes.
    EXPECT_TRUE(Kept("HEADS/KLV0012.001")) << tail;
    EXPECT_EQ(Get("HEADS/KLV0012.001"), header) << tail;
    EXPECT_FALSE(Exists("HEADS/KLVT0012.001")) << tail;
    EXPECT_FALSE(Exists("NEWCFG")) << tail;
    EXPECT_FALSE(Exists("MENU.NEW")) << tail;
  }
}

TEST_F(UnchangedFilesTest, RerunMakesNoWorkFile) {
  // The names in the board's folders, looked at whenever the run services
  // its keys: a work file made and removed again shows too.
  auto names = [this] {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root_))
      found.insert(entry.path().string());
    return found;
  };
  const std::set<std::string> at_rest = names();
  for (const char* tail : {"CONF0012.CFG", "CONF0012.CFG/F", "CONF0012.CFG/M"}) {
    std::set<std::string> seen;
    host_->keyboard.SetIdle([&] {
      const std::set<std::string> now = names();
      seen.insert(now.begin(), now.end());
    });
    FaultPlan counted;
    ScopedFaultPlan counting(counted);
    EXPECT_EQ(Run(tail), 0) << tail;
    EXPECT_EQ(counted.writes, 0) << tail;
    EXPECT_TRUE(counted.disk_order.empty()) << tail;
    EXPECT_EQ(names(), at_rest) << tail;
    for (const std::string& name : seen)
      EXPECT_TRUE(at_rest.contains(name)) << tail << ": " << name;
  }
}

TEST_F(UnchangedFilesTest, ARunWaitsWhileAnotherRunsInTheFolder) {
  // Another run holds the folder; it ends after ten seconds.
  int other = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  bool waited = false;
  host_->keyboard.SetIdle([&] {
    if (host_->clock.Seconds() >= 10 && other >= 0) {
      waited = true;
      ::close(other);
      other = -1;
    }
  });
  EXPECT_EQ(Run("CONF0012.CFG/F"), 0);
  EXPECT_TRUE(waited);
  EXPECT_NEAR(host_->clock.Seconds(), 12, 0.5);
  if (other >= 0) ::close(other);
}

TEST_F(UnchangedFilesTest, TestModeStillLeavesItsMenuFile) {
  const std::string menu = Get("MENU");
  AgeFiles();
  EXPECT_EQ(Run("CONF0012.CFG/T"), 0);
  EXPECT_TRUE(Kept("MENU"));
  EXPECT_EQ(Get("MENU.NEW"), menu);
}

TEST_F(UnchangedFilesTest, ChangedFilesAreReplaced) {
  Put("DIR1",
      "ONE.ZIP           500  03-04-95  One file\r\nTWO.ZIP           700  03-04-95  Two\r\n");
  Touch("DIR1", 1996, 3, 4, 10, 0, 0);
  AgeFiles();
  EXPECT_EQ(Run("CONF0012.CFG"), 0);
  EXPECT_FALSE(Kept("CONF0012.CFG"));
  EXPECT_NE(Get("CONF0012.CFG").find("960304100000"), std::string::npos);
  EXPECT_FALSE(Kept("MENU"));
  EXPECT_FALSE(Kept("HEADS/KLV0012.001"));
  EXPECT_NE(Get("HEADS/KLV0012.001").find("# of Files:       2"), std::string::npos);
  EXPECT_FALSE(Exists("NEWCFG"));
  EXPECT_FALSE(Exists("MENU.NEW"));
}

}  // namespace
}  // namespace kalvo::testing
