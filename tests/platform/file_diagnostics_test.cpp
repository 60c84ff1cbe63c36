// The explanation a sysop gets on standard error for a file error: the DOS
// path as the program used it, the Linux path it became, and what is wrong
// there in plain words.
#include <gtest/gtest.h>

#include <functional>

#include "platform/dos/dos_files.h"
#include "support/temp_folder.h"

namespace kalvo {
namespace {

// The current folder is /board/PCB; drive C is /board when DRIVES.CFG maps
// it.
class FileDiagnosticsTest : public ::testing::Test {
 protected:
  // Creating MAIN/DIR1 also creates the PCB folder that files uses as its current directory. No
  // DRIVES.CFG is written here, so each test starts with no drive mapped.
  FileDiagnosticsTest() : files(dir / "PCB") { dir.Put("PCB/MAIN/DIR1", "L1\r\n"); }

  // Call this before any path that starts with C:. A failed ASSERT returns from this helper only,
  // and the calling test still runs on.
  void MapDriveC() {
    dir.Put("PCB/DRIVES.CFG", "C:=" + dir.path() + "\r\n");
    ASSERT_TRUE(files.LoadDriveConfig()) << files.error();
  }

  /// The one diagnostic kept after `op` failed with `error` and was reported.
  std::string Explained(int error, const std::function<int()>& op) {
    // The operation must fail first, because ReportFailure gives the path and reason only when its
    // number matches the last failure.
    EXPECT_EQ(op(), error);
    files.ReportFailure(error);
    // Exactly one entry is expected, so use this helper once per test on a fresh files object.
    // EXPECT doesn't stop the test, hence the check for an empty list before back().
    EXPECT_EQ(files.diagnostics().size(), 1u);
    return files.diagnostics().empty() ? "" : files.diagnostics().back();
  }

  // Declared before files, whose initializer reads dir, and so destroyed after files and file.
  TempFolder dir;
  DosFiles files;
  std::unique_ptr<DosFile> file;
};

TEST_F(FileDiagnosticsTest, UnmappedDriveSaysWhetherThereIsADrivesFile) {
  ASSERT_TRUE(files.LoadDriveConfig());
  EXPECT_EQ(Explained(dos::kDeviceUnavailable,
                      [&] { return files.OpenRead("C:\\PCB\\MAIN\\DIR1", &file); }),
            "error 68 on C:\\PCB\\MAIN\\DIR1: drive C: is not mapped, and no DRIVES.CFG was "
            "found in the current folder " +
                dir.path() + "/PCB");

  // A second object starts with no diagnostics, while files already holds the one from above.
  DosFiles mapped(dir / "PCB");
  dir.Put("PCB/DRIVES.CFG", "C:=" + dir.path() + "\r\n");
  ASSERT_TRUE(mapped.LoadDriveConfig());
  // The message quotes the path as typed, with d: in lower case, but names the drive as D:.
  EXPECT_EQ(mapped.OpenWrite("d:\\LIST.TXT", &file), dos::kDeviceUnavailable);
  mapped.ReportFailure(dos::kDeviceUnavailable);
  EXPECT_EQ(mapped.diagnostics(),
            std::vector<std::string>{"error 68 on d:\\LIST.TXT: drive D: is not mapped in " +
                                     dir.path() + "/PCB/DRIVES.CFG"});
}

TEST_F(FileDiagnosticsTest, MissingFolderNamesTheFirstMissingOne) {
  MapDriveC();
  // Both GAMES and NEW are missing; the message stops at GAMES, the outermost one.
  EXPECT_EQ(Explained(dos::kPathNotFound,
                      [&] { return files.OpenWrite("C:\\PCB\\GAMES\\NEW\\DIR1", &file); }),
            "error 76 on C:\\PCB\\GAMES\\NEW\\DIR1 (Linux path " + dir.path() +
                "/PCB/GAMES/NEW/DIR1): the folder " + dir.path() + "/PCB/GAMES does not exist");
}

TEST_F(FileDiagnosticsTest, LockedFileSaysAnotherProcessHasIt) {
  MapDriveC();
  // A second DosFiles on the same folder plays the other process; held keeps DIR1 open while files
  // tries to read it.
  DosFiles other(dir / "PCB");
  std::unique_ptr<DosFile> held;
  ASSERT_EQ(other.OpenAppend("MAIN\\DIR1", &held), 0);
  EXPECT_EQ(Explained(dos::kPermissionDenied,
                      [&] { return files.OpenRead("c:\\pcb\\main\\dir1", &file); }),
            "error 70 on c:\\pcb\\main\\dir1 (Linux path " + dir.path() +
                "/PCB/MAIN/DIR1): locked by another process (a BBS node or another program "
                "has it open)");
}

TEST_F(FileDiagnosticsTest, DiskFullOnAWriteNamesTheFile) {
  FaultPlan plan;
  // The first write fails, yet opening the file still returns 0, so the error comes from
  // WriteLine.
  plan.fail_write_at = 1;
  files.SetFaultPlan(&plan);
  ASSERT_EQ(files.OpenWrite("MAIN\\LIST.TXT", &file), 0);
  EXPECT_EQ(Explained(dos::kDiskFull, [&] { return file->WriteLine("x"); }),
            "error 61 on MAIN\\LIST.TXT (Linux path " + dir.path() +
                "/PCB/MAIN/LIST.TXT): the disk is full");
}

TEST_F(FileDiagnosticsTest, AnotherNumberThanTheLastFailureGivesOnlyTheNumber) {
  // The last failure is file not found, so reporting disk full must not mention NOFILE.
  EXPECT_EQ(files.OpenRead("NOFILE", &file), dos::kFileNotFound);
  files.ReportFailure(dos::kDiskFull);
  files.ReportFailure(dos::kDiskFull);  // kept once
  EXPECT_EQ(files.diagnostics(), std::vector<std::string>{"error 61: disk full"});
}

TEST_F(FileDiagnosticsTest, DriveMappedTwiceNamesBothLines) {
  dir.Put("PCB/DRIVES.CFG", "C:=" + dir.path() + "\r\n; comment\r\nc:=" + dir.path() + "/PCB\r\n");
  EXPECT_FALSE(files.LoadDriveConfig());
  EXPECT_EQ(files.error(), "DRIVES.CFG lines 1 and 3 both map drive C:");
}

}  // namespace
}  // namespace kalvo
