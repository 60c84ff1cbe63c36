// The explanation a sysop gets on standard error for a file error: the DOS
// path as the program used it, the Linux path it became, and what is wrong
// there in plain words.
#include <gtest/gtest.h>

#include <functional>

#include "platform/dos/dos_error.h"
#include "platform/dos/dos_files.h"
#include "support/fault_seam.h"
#include "support/temp_folder.h"

namespace kalvo {
namespace {

// The current folder is /board/PCB; drive C is /board when DRIVES.CFG maps
// it.
class FileDiagnosticsTest : public ::testing::Test {
 protected:
  FileDiagnosticsTest() : files(dir / "PCB") { dir.Put("PCB/MAIN/DIR1", "L1\r\n"); }

  void MapDriveC() {
    dir.Put("PCB/DRIVES.CFG", "C:=" + dir.path() + "\r\n");
    ASSERT_TRUE(files.LoadDriveConfig()) << files.error();
  }

  /// The one diagnostic kept after `op` failed with `error` and was reported.
  std::string Explained(int error, const std::function<int()>& op) {
    EXPECT_EQ(op(), error);
    files.ReportFailure(error);
    EXPECT_EQ(files.diagnostics().size(), 1u);
    return files.diagnostics().empty() ? "" : files.diagnostics().back();
  }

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

  DosFiles mapped(dir / "PCB");
  dir.Put("PCB/DRIVES.CFG", "C:=" + dir.path() + "\r\n");
  ASSERT_TRUE(mapped.LoadDriveConfig());
  EXPECT_EQ(mapped.OpenWrite("d:\\LIST.TXT", &file), dos::kDeviceUnavailable);
  mapped.ReportFailure(dos::kDeviceUnavailable);
  EXPECT_EQ(mapped.diagnostics(),
            std::vector<std::string>{"error 68 on d:\\LIST.TXT: drive D: is not mapped in " +
                                     dir.path() + "/PCB/DRIVES.CFG"});
}

TEST_F(FileDiagnosticsTest, MissingFolderNamesTheFirstMissingOne) {
  MapDriveC();
  EXPECT_EQ(Explained(dos::kPathNotFound,
                      [&] { return files.OpenWrite("C:\\PCB\\GAMES\\NEW\\DIR1", &file); }),
            "error 76 on C:\\PCB\\GAMES\\NEW\\DIR1 (Linux path " + dir.path() +
                "/PCB/GAMES/NEW/DIR1): the folder " + dir.path() + "/PCB/GAMES does not exist");
}

TEST_F(FileDiagnosticsTest, LockedFileSaysAnotherProcessHasIt) {
  MapDriveC();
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
  testing::FaultPlan plan;
  plan.fail_write_at = 1;
  testing::ScopedFaultPlan faults(plan);
  ASSERT_EQ(files.OpenWrite("MAIN\\LIST.TXT", &file), 0);
  EXPECT_EQ(Explained(dos::kDiskFull, [&] { return file->Write(std::string(64 * 1024, 'x')); }),
            "error 61 on MAIN\\LIST.TXT (Linux path " + dir.path() +
                "/PCB/MAIN/LIST.TXT): the disk is full");
}

TEST_F(FileDiagnosticsTest, AnotherNumberThanTheLastFailureGivesOnlyTheNumber) {
  EXPECT_EQ(files.OpenRead("NOFILE", &file), dos::kFileNotFound);
  files.ReportFailure(dos::kDiskFull);
  files.ReportFailure(dos::kDiskFull);  // kept once
  EXPECT_EQ(files.diagnostics(), std::vector<std::string>{"error 61: disk full"});
}

// Control bytes in either path are shown escaped, and the text goes on
// past them: a NUL would end the line on standard error, an ESC would
// drive the terminal. A "<" of the path itself is escaped too, so an
// escape is never a part of the path.
TEST_F(FileDiagnosticsTest, ControlBytesInPathsAreShownEscapedAndWhole) {
  const std::string folder = std::string("PC\x1B") + "B";  // an ESC in the name
  dir.MakeFolder(folder + "/MAIN");
  DosFiles odd(dir / folder);
  EXPECT_EQ(odd.OpenRead(std::string("MAIN\\DI\0R<1", 11), &file), dos::kBadFileName);
  odd.ReportFailure(dos::kBadFileName);
  EXPECT_EQ(odd.diagnostics(),
            std::vector<std::string>{"error 64 on MAIN\\DI<0x00>R<0x3C>1 (Linux path " +
                                     dir.path() + "/PC<0x1B>B/MAIN): not a valid DOS file name"});
}

// Every DOS error number a program can report has its reason in words,
// whether the failure that gave it is the last one noted (its path known)
// or not: no explanation is the bare number.
TEST_F(FileDiagnosticsTest, EveryErrorNumberHasAReason) {
  struct Case {
    int error;
    const char* reason;  ///< the reason of the number alone
  };
  const Case cases[] = {
      {dos::kInvalidArgument, "invalid argument: a line or value the program cannot use"},
      {dos::kOutOfMemory, "out of memory: a line or a file too large to hold"},
      {dos::kInternalError, "internal error: the system gave an error that has no DOS number"},
      {dos::kBadFileNumber, "bad file number: a file used when it was not open (internal error)"},
      {dos::kFileNotFound, "file not found"},
      {dos::kBadFileMode,
       "bad file mode: a file used in a way it was not opened for (internal error)"},
      {dos::kFileAlreadyOpen, "the file is already open in this program"},
      {dos::kDeviceIoError, "input/output error of the disk"},
      {dos::kFileExists, "the file already exists"},
      {dos::kDiskFull, "disk full"},
      {dos::kInputPastEnd, "the file ends before the program expected: it is empty or cut short"},
      {dos::kBadFileName, "not a valid DOS file name"},
      {dos::kTooManyFiles, "too many files open"},
      {dos::kDeviceUnavailable, "drive letter not mapped"},
      {dos::kPermissionDenied, "locked by another process"},
      {dos::kDiskNotReady, "disk not ready: the disk or the network file system is not reachable"},
      {dos::kDiskMediaError, "disk-media error: a damaged part of the disk; check it"},
      {dos::kRenameAcrossDisks, "the new name lies on another file system"},
      {dos::kPathFileAccessError, "permission denied"},
      {dos::kPathNotFound, "folder not found"},
  };
  const std::string number = "DOS error";
  for (const Case& c : cases) {
    const std::string n = std::to_string(c.error);
    DosFiles bare(dir / "PCB");
    bare.ReportFailure(c.error);
    EXPECT_EQ(bare.diagnostics(), std::vector<std::string>{"error " + n + ": " + c.reason});

    // The same number from a read of MAIN\DIR1 that failed with it, for
    // the numbers a system call gives.
    int from_errno = 1;
    while (from_errno < 200 && dos::FromErrno(from_errno) != c.error) ++from_errno;
    if (from_errno == 200) continue;
    DosFiles known(dir / "PCB");
    testing::FaultPlan plan;
    plan.fail_read_at = 1;
    plan.read_errno = from_errno;
    ASSERT_EQ(known.OpenRead("MAIN\\DIR1", &file), dos::kOk);
    std::string line;
    {
      testing::ScopedFaultPlan faults(plan);
      EXPECT_EQ(file->ReadLine(&line), c.error);
    }
    known.ReportFailure(c.error);
    ASSERT_EQ(known.diagnostics().size(), 1u);
    const std::string& text = known.diagnostics()[0];
    const std::string head =
        "error " + n + " on MAIN\\DIR1 (Linux path " + dir.path() + "/PCB/MAIN/DIR1): ";
    EXPECT_TRUE(text.starts_with(head) && text.size() > head.size()) << text;
    EXPECT_EQ(text.find(number), std::string::npos) << text;
    file.reset();
  }
  // The one table holds these numbers and no others, each once: the
  // screens' texts and these reasons come from it.
  std::vector<int> numbers;
  for (const dos::ErrorInfo& info : dos::Errors()) numbers.push_back(info.number);
  std::vector<int> expected;
  for (const Case& c : cases) expected.push_back(c.error);
  EXPECT_EQ(numbers, expected);
}

TEST_F(FileDiagnosticsTest, DriveMappedTwiceNamesBothLines) {
  dir.Put("PCB/DRIVES.CFG", "C:=" + dir.path() + "\r\n; comment\r\nc:=" + dir.path() + "/PCB\r\n");
  EXPECT_FALSE(files.LoadDriveConfig());
  EXPECT_EQ(files.error(), "DRIVES.CFG lines 1 and 3 both map drive C:");
}

}  // namespace
}  // namespace kalvo
