#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dos/dos_files.h"
#include "support/temp_folder.h"

namespace kalvo {
namespace {

// A board tree: the current directory is /board/PCB, drive C is /board and
// drive D is a second tree; DRIVES.CFG lives in the current directory.
class DriveMapTest : public ::testing::Test {
 protected:
  DriveMapTest() : files(dir / "PCB") {
    dir.Put("PCB/MAIN/DIR1", "main dir 1\r\n");
    dir.Put("Files/Dirs/DIR3", "other drive\r\n");
    dir.Put("ROOT.TXT", "root\r\n");
  }

  std::string Host(const std::string& dos_path, int* err = nullptr) {
    std::string host;
    int e = files.ToHost(dos_path, &host);
    if (err != nullptr) *err = e;
    return e == 0 ? host : "error " + std::to_string(e);
  }

  TempFolder dir;
  DosFiles files;
};

TEST_F(DriveMapTest, DrivesAndRootedPaths) {
  dir.Put("PCB/drives.cfg",
          "; drives of the board\r\n"
          "\r\n"
          "C:=" +
              dir.path() +
              "\r\n"
              "d:=" +
              dir.path() + "/Files/\r\n");
  ASSERT_TRUE(files.LoadDriveConfig()) << files.error();
  EXPECT_EQ(Host("C:\\PCB\\MAIN\\DIR1"), dir / "PCB/MAIN/DIR1");
  EXPECT_EQ(Host("c:/pcb/main/dir1"), dir / "PCB/MAIN/DIR1");
  EXPECT_EQ(Host("D:\\DIRS\\DIR3"), dir / "Files/Dirs/DIR3");
  // Rooted without a drive: on the drive that holds the current directory.
  EXPECT_EQ(Host("\\ROOT.TXT"), dir / "ROOT.TXT");
  EXPECT_EQ(Host("\\pcb\\main\\..\\..\\root.txt"), dir / "ROOT.TXT");
  // ".." stops at the root of the drive.
  EXPECT_EQ(Host("\\..\\..\\ROOT.TXT"), dir / "ROOT.TXT");
  EXPECT_EQ(Host("D:\\..\\DIRS\\DIR3"), dir / "Files/Dirs/DIR3");
  // A drive without a path: the current directory when it is on that drive.
  EXPECT_EQ(Host("C:MAIN\\DIR1"), dir / "PCB/MAIN/DIR1");
  EXPECT_EQ(Host("D:DIRS\\DIR3"), dir / "Files/Dirs/DIR3");
  EXPECT_EQ(Host("MAIN\\NEWFILE.TXT"), dir / "PCB/MAIN/NEWFILE.TXT");
  // Trailing blanks end a DOS name, as DOS reads them.
  EXPECT_EQ(Host("MAIN \\DIR1  "), dir / "PCB/MAIN/DIR1");
  EXPECT_EQ(Host("MAIN\\LIST.TXT "), dir / "PCB/MAIN/LIST.TXT");
  int err = 0;
  Host("E:\\X", &err);
  EXPECT_EQ(err, dos::kDeviceUnavailable);

  EXPECT_EQ(files.CurrentDirectory(), "C:\\PCB");
  EXPECT_EQ(files.ToDos(dir / "Files/Dirs/DIR3"), "D:\\DIRS\\DIR3");
  EXPECT_EQ(files.ToDos(dir.path()), "C:\\");
  EXPECT_EQ(files.ToDos("/elsewhere/x"), "\\elsewhere\\x");

  std::unique_ptr<DosFile> file;
  EXPECT_EQ(files.OpenRead("D:\\dirs\\dir3", &file), 0);
}

TEST_F(DriveMapTest, WithoutDrivesTheHostTreeIsTheDisk) {
  EXPECT_TRUE(files.LoadDriveConfig());  // no DRIVES.CFG is fine
  EXPECT_EQ(Host(dir.path() + "\\ROOT.TXT"), dir / "ROOT.TXT");
  EXPECT_EQ(Host("..\\root.txt"), dir / "ROOT.TXT");
  // Outside every drive the DOS form is the host path with DOS separators.
  std::string dos_form = dir / "PCB";
  std::replace(dos_form.begin(), dos_form.end(), '/', '\\');
  EXPECT_EQ(files.CurrentDirectory(), dos_form);
  int err = 0;
  Host("C:\\PCB", &err);
  EXPECT_EQ(err, dos::kDeviceUnavailable);
}

TEST_F(DriveMapTest, MalformedLineIsAnErrorNamingTheLine) {
  const char* bad_lines[] = {"C=/board", "CC:=/board", "C:/board", "1:=/board", "C:="};
  for (const char* bad : bad_lines) {
    dir.Put("PCB/DRIVES.CFG", "; comment\r\nC:=" + dir.path() + "\r\n" + bad + "\r\n");
    DosFiles fresh(dir / "PCB");
    EXPECT_FALSE(fresh.LoadDriveConfig()) << bad;
    EXPECT_NE(fresh.error().find("line 3"), std::string::npos) << fresh.error();
    EXPECT_NE(fresh.error().find(bad), std::string::npos) << fresh.error();
  }
  dir.Put("PCB/DRIVES.CFG", "C:= " + dir.path() + "\r\nD:=" + dir.path() + "/NoSuchDir\r\n");
  DosFiles fresh(dir / "PCB");
  EXPECT_FALSE(fresh.LoadDriveConfig());
  EXPECT_EQ(fresh.error(), "DRIVES.CFG line 2: " + dir.path() + "/NoSuchDir is not a directory");
}

// A control byte in a mapping line is refused, naming the line: a NUL
// would cut every path of the drive short at the system call, so that any
// file on it would be the drive's folder. The refusal shows the whole line,
// the byte escaped (a DOS name cannot hold "<").
TEST_F(DriveMapTest, ControlByteInALineIsAnErrorNamingTheLine) {
  struct Case {
    std::string line;
    std::string shown;  ///< what the refusal shows of the line's end
  };
  const std::string board = dir.path();
  const std::vector<Case> cases = {
      {"C:=" + board + std::string("\0/elsewhere", 11), "<0x00>/elsewhere\""},
      {std::string(1, '\0') + "C:=" + board, "\"<0x00>C:="},
      {"C:=" + board + "/PC\x1B[2J", "/PC<0x1B>[2J\""},
      {"C:=" + board + "\x7F", "<0x7F>\""},
      {"C:=" + board + "\t/elsewhere", "<0x09>/elsewhere\""},
      {"C:=" + board + "\x1A/elsewhere", "<0x1A>/elsewhere\""},
      {"C:=" + board + "\rD:=" + board, "<0x0D>D:=" + board + "\""},
  };
  for (const Case& c : cases) {
    dir.Put("PCB/DRIVES.CFG", "; comment\r\n" + c.line + "\r\nD:=" + board + "\r\n");
    DosFiles fresh(dir / "PCB");
    EXPECT_FALSE(fresh.LoadDriveConfig()) << c.shown;
    const std::string& error = fresh.error();
    EXPECT_TRUE(error.starts_with("DRIVES.CFG line 2: ")) << error;
    EXPECT_NE(error.find(c.shown), std::string::npos) << error;
    EXPECT_TRUE(std::none_of(error.begin(), error.end(), [](unsigned char b) {
      return b < 0x20 || b == 0x7F;
    })) << error;
  }
}

// Blanks around the mapping, a Ctrl-Z at a line's end (as DOS editors end
// a file) and comments are no part of a path: they stay allowed.
TEST_F(DriveMapTest, BlanksAroundAMappingAndCommentsAreAllowed) {
  dir.Put("PCB/DRIVES.CFG", "; tab\there, ESC \x1B there\r\n \tC:=\t" + dir.path() +
                                " \t\r\nD:=" + dir.path() + "/Files\x1A");
  ASSERT_TRUE(files.LoadDriveConfig()) << files.error();
  EXPECT_EQ(Host("C:\\ROOT.TXT"), dir / "ROOT.TXT");
  EXPECT_EQ(Host("D:\\DIRS\\DIR3"), dir / "Files/Dirs/DIR3");
}

}  // namespace
}  // namespace kalvo
