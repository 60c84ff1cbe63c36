// The header files and the /B backups of the DIR files take the place of
// the old ones only when whole: a write that fails anywhere leaves each old
// file as it was and no work file beside it; a new file keeps the old
// one's access rights and is on the disk before the configuration file
// says its directory is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "board_fixture.h"
#include "support/fault_seam.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;

const char* const kReplacedFiles[] = {"HEADS/KLV0012.001", "HEADS/KLV0012.002", "DBKP0012.001",
                                      "DBKP0012.002"};

class WholeFilesTest : public BoardTest {
 protected:
  WholeFilesTest() { PutBoard(); }

  /// The board before a run: every header file and backup has old bytes.
  void PutBoard() {
    for (const fs::directory_entry& entry : fs::directory_iterator(root_))
      fs::remove_all(entry.path());
    Put("CONF0012.CFG",
        "Board\r\nMENU,HEADS\\\r\n1,DIR1,000000000000,0,0,One\r\n"
        "2,DIR2,000000000000,0,0,Two\r\n");
    std::string dir;
    for (int i = 0; i < 12; ++i)
      dir += "FILE" + std::to_string(1000 + i) + ".ZIP      100  01-02-94  entry\r\n";
    Put("DIR1", dir);
    Put("DIR2", "TWO.ZIP           200  01-02-94  two\r\n");
    // A fixed time, so boards made a second apart get the same stamps.
    Touch("DIR1", 2026, 12, 1, 10, 0, 0);
    Touch("DIR2", 2026, 12, 1, 10, 0, 0);
    MakeFolder("HEADS");
    for (const char* name : kReplacedFiles) Put(name, std::string("old ") + name);
    host_ = std::make_unique<HeadlessPlatform>(root_);
  }
  /// Every file of the board by its relative path.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
      if (entry.is_regular_file()) {
        std::string rel = fs::relative(entry.path(), root_).string();
        files[rel] = Get(rel);
      }
    }
    return files;
  }
};

// Every write to a file fails in turn (write() and the kernel's copies of
// the backups), with the scan on the run's thread and on scan threads.
TEST_F(WholeFilesTest, AFailedWriteAnywhereLeavesEachFileOldOrNew) {
  FaultPlan counted;
  {
    ScopedFaultPlan counting(counted);
    ASSERT_EQ(Run("CONF0012.CFG/B"), 0);
  }
  const int writes = counted.writes;
  ASSERT_GE(writes, 4);
  const std::map<std::string, std::string> complete = Files();
  for (const char* name : kReplacedFiles) ASSERT_NE(complete.at(name), std::string("old ") + name);

  // A full disk ends the run at once; an input/output error lets it go on
  // to its report.
  for (int threads : {0, 4}) {
    for (int error : {ENOSPC, EIO}) {
      for (int at = 1; at <= writes; ++at) {
        PutBoard();
        FaultPlan plan;
        plan.fail_write_at = at;
        plan.write_errno = error;
        ScopedFaultPlan faults(plan);
        EXPECT_EQ(RunKalvo30(host_->platform(), "CONF0012.CFG/B", threads), 1)
            << "errno " << error << " at write " << at << ", " << threads << " threads";
        const std::map<std::string, std::string> after = Files();
        for (const char* name : kReplacedFiles) {
          const std::string& now = after.at(name);
          EXPECT_TRUE(now == std::string("old ") + name || now == complete.at(name))
              << name << " cut by errno " << error << " at write " << at;
        }
        // Only the work files of the run itself may stay after a failure.
        for (const auto& [path, bytes] : after) {
          EXPECT_TRUE(complete.contains(path) || path == "NEWCFG" || path == "MENU.NEW")
              << path << " left by errno " << error << " at write " << at;
        }
      }
    }
  }
}

// A DIR file that cannot be read (every read fails, on every thread): the
// scan threads leave it to the run, which reports it as a run without
// them does, and the files come out the same.
TEST_F(WholeFilesTest, AReadErrorInTheThreadedScanEndsTheRunAsWithoutThreads) {
  std::map<std::string, std::string> files[2];
  std::string screens[2];
  int statuses[2];
  for (int threads : {0, 4}) {
    PutBoard();
    FaultPlan plan;
    plan.bad_file = "DIR2";
    ScopedFaultPlan faults(plan);
    const int i = threads == 0 ? 0 : 1;
    statuses[i] = RunKalvo30(host_->platform(), "CONF0012.CFG/F", threads);
    files[i] = Files();
    screens[i] = host_->ScreenText();
    EXPECT_GE(plan.bad_file_reads, 1);
  }
  EXPECT_EQ(statuses[0], 1);
  EXPECT_NE(screens[0].find("DIR2 ON READ57"), std::string::npos) << screens[0];
  EXPECT_EQ(statuses[1], statuses[0]);
  EXPECT_EQ(files[1], files[0]);
  EXPECT_EQ(screens[1], screens[0]);
}

TEST_F(WholeFilesTest, ANewFileKeepsTheOldRightsAndIsOnTheDiskBeforeTheStamps) {
  const fs::perms rights = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(Host("HEADS/KLV0012.001"), rights);
  fs::permissions(Host("DBKP0012.001"), rights);
  FaultPlan order;
  ScopedFaultPlan faults(order);
  ASSERT_EQ(Run("CONF0012.CFG/B"), 0);
  for (const char* name : {"HEADS/KLV0012.001", "DBKP0012.001"}) {
    EXPECT_NE(Get(name), std::string("old ") + name);
    EXPECT_EQ(fs::status(Host(name)).permissions(), rights) << name;
  }
  // A power cut at any point leaves each file old or new and whole: its
  // bytes reach the disk under the work name, then the name takes the old
  // file's place, then its folder keeps the new name, and all of that
  // before the configuration file's stamps say the directory is done.
  const std::vector<std::string>& steps = order.disk_order;
  auto at = [&](const std::string& step) { return std::find(steps.begin(), steps.end(), step); };
  const auto stamps = at("replace CONF0012.CFG");
  ASSERT_NE(stamps, steps.end());
  const std::string board = fs::path(root_).filename().string();
  struct Placed {
    const char* work_name;
    const char* name;
    std::string folder;
  };
  for (const Placed& file : {Placed{"KLVT0012.001", "KLV0012.001", "HEADS"},
                             Placed{"KLVT0012.002", "KLV0012.002", "HEADS"},
                             Placed{"DBKT0012.001", "DBKP0012.001", board},
                             Placed{"DBKT0012.002", "DBKP0012.002", board}}) {
    const auto data = at(std::string("sync data ") + file.work_name);
    const auto placed = at(std::string("replace ") + file.name);
    const auto kept = std::find(placed, steps.end(), "sync folder " + file.folder);
    EXPECT_LT(data, placed) << file.name;
    EXPECT_LT(placed, kept) << file.name;
    EXPECT_LT(kept, stamps) << file.name;
  }
  // The header folder is synced once for all its new names.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "sync folder HEADS"), 1);
}

TEST_F(WholeFilesTest, AFailedDataSyncKeepsTheOldFilesAndStampsAndSaysSo) {
  const std::map<std::string, std::string> before = Files();
  FaultPlan plan;
  plan.data_sync_errno = EIO;
  ScopedFaultPlan faults(plan);
  EXPECT_EQ(Run("CONF0012.CFG/B"), 1);
  // A file whose bytes may not be on the disk never takes an old one's
  // place, and the stamps stay, so the next run writes them all again.
  std::map<std::string, std::string> after = Files();
  for (const char* name : kReplacedFiles) EXPECT_EQ(after[name], before.at(name)) << name;
  EXPECT_EQ(after["CONF0012.CFG"], before.at("CONF0012.CFG"));
  for (const auto& [path, bytes] : after)
    EXPECT_TRUE(before.contains(path) || path == "NEWCFG" || path == "MENU") << path;
  EXPECT_EQ(Row(23).substr(0, 58), " ** ERR: FILE NEWCFG ON SYNC!  ERR:57  CONF0012.CFG NOT CH");
}

}  // namespace
}  // namespace kalvo::testing
