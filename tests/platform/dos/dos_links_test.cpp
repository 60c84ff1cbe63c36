// Symbolic links at the names the file layer writes: a link planted at a
// name a program makes anew is removed, never followed; a link at one of
// the board's files is written through only when its target lies in the
// board. Root runs the nightly work, so nothing here relies on rights: the
// outside file's bytes and mode are compared.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/dos/dos_files.h"
#include "support/temp_folder.h"

namespace kalvo {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

bool IsLink(const std::string& path) { return S_ISLNK(ModeOf(path)); }

class DosLinksTest : public ::testing::Test {
 protected:
  DosLinksTest() : files(board.path()) {
    outside.Put("secret", "outside bytes\r\n");
    ::chmod((outside / "secret").c_str(), 0600);
    files.MapDrive('C', board.path());
  }

  // The outside folder as it was at the start: one file, unchanged.
  void ExpectOutsideUntouched() {
    EXPECT_EQ(outside.Get("secret"), "outside bytes\r\n");
    EXPECT_EQ(ModeOf(outside / "secret") & 07777, 0600u);
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(outside.path())) {
      EXPECT_EQ(entry.path().filename(), "secret") << "created outside the board";
      ++count;
    }
    EXPECT_EQ(count, 1u);
  }

  std::string Explanation(int error) {
    files.ReportFailure(error);
    return files.diagnostics().empty() ? "" : files.diagnostics().back();
  }

  TempFolder board;
  TempFolder outside;
  DosFiles files;
};

// What may be found at a name a program creates: a link to a file outside
// the board, a dangling link to a name outside, a link to a folder, a stale
// file that is a second name (hard link) of an outside file.
struct Planted {
  const char* name;
  std::function<void(const std::string& at, TempFolder& outside)> plant;
};

const Planted kPlanted[] = {
    {"LinkToOutsideFile",
     [](const std::string& at, TempFolder& o) { fs::create_symlink(o / "secret", at); }},
    {"DanglingLinkOutside",
     [](const std::string& at, TempFolder& o) { fs::create_symlink(o / "made-by-a-run", at); }},
    {"LinkToOutsideFolder",
     [](const std::string& at, TempFolder& o) { fs::create_symlink(o.path(), at); }},
    {"SecondNameOfOutsideFile",
     [](const std::string& at, TempFolder& o) { fs::create_hard_link(o / "secret", at); }},
};

TEST_F(DosLinksTest, NewFilesAreMadeInPlaceOfWhateverIsPlantedAtTheName) {
  for (const Planted& planted : kPlanted) {
    SCOPED_TRACE(planted.name);
    // Through each way a program makes a file anew: a work file written
    // and put in a final file's place, and a copy.
    planted.plant(board / "NEWCFG", outside);
    std::unique_ptr<DosFile> out;
    ASSERT_EQ(files.OpenWrite("NEWCFG", &out), 0);
    ASSERT_EQ(out->WriteLine("new"), 0);
    ASSERT_EQ(out->Close(), 0);
    EXPECT_FALSE(IsLink(board / "NEWCFG"));
    ASSERT_EQ(files.Replace("NEWCFG", "CONF0012.CFG"), 0);
    EXPECT_TRUE(S_ISREG(ModeOf(board / "CONF0012.CFG")));
    EXPECT_EQ(board.Get("CONF0012.CFG"), "new\r\n");

    planted.plant(board / "DBKP0012.$$$", outside);
    ASSERT_EQ(files.Copy("CONF0012.CFG", "DBKP0012.$$$"), 0);
    EXPECT_TRUE(S_ISREG(ModeOf(board / "DBKP0012.$$$")));
    EXPECT_EQ(board.Get("DBKP0012.$$$"), "new\r\n");
    ExpectOutsideUntouched();
    fs::remove(board / "DBKP0012.$$$");
  }
}

TEST_F(DosLinksTest, AStaleWorkFileIsRemovedOnlyOnceNoOtherWriterHoldsIt) {
  board.Put("NEWCFG", "left by a killed run\r\n");
  std::unique_ptr<DosFile> other;
  ASSERT_EQ(files.OpenAppend("NEWCFG", &other), 0);  // a second run writing it
  std::unique_ptr<DosFile> out;
  EXPECT_EQ(files.OpenWrite("NEWCFG", &out), dos::kPermissionDenied);
  EXPECT_EQ(board.Get("NEWCFG"), "left by a killed run\r\n");
  other.reset();
  ASSERT_EQ(files.OpenWrite("newcfg", &out), 0);
  ASSERT_EQ(out->Close(), 0);
  EXPECT_EQ(board.Get("NEWCFG"), "");
}

TEST_F(DosLinksTest, ABoardFileKeptAsALinkIsWrittenThroughOnlyInsideTheBoard) {
  board.Put("REAL/DIR1", "old\r\n");
  board.MakeFolder("GEN");
  struct Case {
    const char* name;
    std::string target;  // where the link at C:\GEN\DIR1 points
    bool inside;
  } cases[] = {
      {"ExistingInside", board / "REAL/DIR1", true},
      {"RelativeInside", "../REAL/DIR1", true},
      {"DanglingInside", board / "REAL/DIR9", true},
      {"ExistingOutside", outside / "secret", false},
      {"DanglingOutside", outside / "made-by-a-run", false},
      {"InsideThenOutside", board / "REAL/HOP", false},  // a link on to outside
  };
  fs::create_symlink(outside / "secret", board / "REAL/HOP");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(board / "GEN/DIR1");
    fs::create_symlink(c.target, board / "GEN/DIR1");
    const std::string before = board.Get("REAL/DIR1");

    // The lock a writer takes first, then the replace.
    std::unique_ptr<DosFile> lock;
    const int locked = files.OpenAppend("C:\\GEN\\DIR1", &lock);
    lock.reset();
    board.Put("GEN/DIR1.NEW", "new\r\n");
    const int replaced = files.Replace("C:\\GEN\\DIR1.NEW", "C:\\GEN\\DIR1");
    EXPECT_TRUE(IsLink(board / "GEN/DIR1"));
    if (c.inside) {
      EXPECT_EQ(locked, 0);
      EXPECT_EQ(replaced, 0);
      EXPECT_EQ(board.Get("GEN/DIR1"), "new\r\n");
    } else {
      EXPECT_EQ(locked, dos::kPathFileAccessError);
      EXPECT_EQ(replaced, dos::kPathFileAccessError);
      EXPECT_EQ(board.Get("REAL/DIR1"), before);
      const std::string why = Explanation(replaced);
      EXPECT_NE(why.find(board / "GEN/DIR1"), std::string::npos) << why;
      EXPECT_NE(why.find(outside.path()), std::string::npos) << why;
      EXPECT_NE(why.find("symbolic link"), std::string::npos) << why;
      fs::remove(board / "GEN/DIR1.NEW");
    }
    ExpectOutsideUntouched();
  }
}

TEST_F(DosLinksTest, ABackupTakesTheLinksOwnPlace) {
  board.Put("DIR1", "entries\r\n");
  fs::create_symlink(outside / "secret", board / "DBKP0012.001");
  std::unique_ptr<DosFile> lock;
  ASSERT_EQ(files.OpenToReplace("DBKP0012.001", &lock, LinkAtName::kReplaceLink), 0);
  EXPECT_EQ(lock, nullptr);  // the link is not the file to wait for
  ASSERT_EQ(files.Copy("DIR1", "DBKT0012.001"), 0);
  ASSERT_EQ(files.Replace("DBKT0012.001", "DBKP0012.001", false, LinkAtName::kReplaceLink), 0);
  EXPECT_TRUE(S_ISREG(ModeOf(board / "DBKP0012.001")));
  EXPECT_EQ(board.Get("DBKP0012.001"), "entries\r\n");
  ExpectOutsideUntouched();
}

// The starting folder counts as the board even where no drive maps it.
TEST_F(DosLinksTest, TheStartingFolderIsInsideTheBoard) {
  DosFiles unmapped(board.path());
  board.Put("REAL.CFG", "old\r\n");
  fs::create_symlink("REAL.CFG", board / "CONF0012.CFG");
  board.Put("NEWCFG", "new\r\n");
  ASSERT_EQ(unmapped.Replace("NEWCFG", "CONF0012.CFG"), 0);
  EXPECT_TRUE(IsLink(board / "CONF0012.CFG"));
  EXPECT_EQ(board.Get("REAL.CFG"), "new\r\n");
}

}  // namespace
}  // namespace kalvo
