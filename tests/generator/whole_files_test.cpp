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

TEST_F(WholeFilesTest, AFailedWriteAnywhereLeavesEachFileOldOrNew) {
  FaultPlan counted;
  host_->files.SetFaultPlan(&counted);
  ASSERT_EQ(Run("CONF0012.CFG/B"), 0);
  const int writes = counted.writes;
  const std::map<std::string, std::string> complete = Files();
  for (const char* name : kReplacedFiles) ASSERT_NE(complete.at(name), std::string("old ") + name);

  // A full disk ends the run at once; an input/output error lets it go on
  // to its report.
  for (int error : {dos::kDiskFull, dos::kDeviceIoError}) {
    for (int at = 1; at <= writes; ++at) {
      PutBoard();
      FaultPlan faults;
      faults.fail_write_at = at;
      faults.write_error = error;
      host_->files.SetFaultPlan(&faults);
      EXPECT_EQ(Run("CONF0012.CFG/B"), 1) << "error " << error << " at write " << at;
      const std::map<std::string, std::string> after = Files();
      for (const char* name : kReplacedFiles) {
        const std::string& now = after.at(name);
        EXPECT_TRUE(now == std::string("old ") + name || now == complete.at(name))
            << name << " cut by error " << error << " at write " << at;
      }
      // Only the work files of the run itself may stay after a failure.
      for (const auto& [path, bytes] : after) {
        EXPECT_TRUE(complete.contains(path) || path == "NEWCFG" || path == "MENU.NEW")
            << path << " left by error " << error << " at write " << at;
      }
    }
  }
}

TEST_F(WholeFilesTest, ANewFileKeepsTheOldRightsAndIsOnTheDiskBeforeTheStamps) {
  const fs::perms rights = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(Host("HEADS/KLV0012.001"), rights);
  fs::permissions(Host("DBKP0012.001"), rights);
  FaultPlan order;
  host_->files.SetFaultPlan(&order);
  ASSERT_EQ(Run("CONF0012.CFG/B"), 0);
  for (const char* name : {"HEADS/KLV0012.001", "DBKP0012.001"}) {
    EXPECT_NE(Get(name), std::string("old ") + name);
    EXPECT_EQ(fs::status(Host(name)).permissions(), rights) << name;
  }
  const std::vector<std::string>& steps = order.disk_order;
  auto first = [&](std::string_view start) {
    return std::find_if(steps.begin(), steps.end(),
                        [&](const std::string& s) { return s.starts_with(start); });
  };
  auto last_header = std::find(steps.rbegin(), steps.rend(), "replace KLV0012.002");
  ASSERT_NE(last_header, steps.rend());
  auto synced = first("sync file system");
  ASSERT_NE(synced, steps.end());
  EXPECT_LT(last_header.base() - 1, synced);
  EXPECT_LT(synced, first("replace CONF0012.CFG"));
}

TEST_F(WholeFilesTest, AFailedSyncKeepsTheOldStampsAndSaysSo) {
  const std::string config = Get("CONF0012.CFG");
  FaultPlan faults;
  faults.file_system_sync_error = dos::kDeviceIoError;
  host_->files.SetFaultPlan(&faults);
  EXPECT_EQ(Run("CONF0012.CFG"), 1);
  // The header files are new; the stamps that say so are not written, so
  // the next run writes them again.
  EXPECT_NE(Get("HEADS/KLV0012.001"), "old HEADS/KLV0012.001");
  EXPECT_EQ(Get("CONF0012.CFG"), config);
  EXPECT_EQ(Row(23).substr(0, 58), " ** ERR: FILE NEWCFG ON SYNC!  ERR:57  CONF0012.CFG NOT CH");
}

}  // namespace
}  // namespace kalvo::testing
