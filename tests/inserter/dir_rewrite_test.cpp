// The rewrite of one DIR file: what the new DIR file and its backup hold,
// byte for byte, and that a DIR file that cannot be rewritten is left as
// it was.
#include <optional>

#include "inserter_fixture.h"
#include "platform/keyboard/keys.h"
#include "support/fault_seam.h"
#include "support/small_disk.h"

namespace kalvo {
namespace {

using testing::FaultPlan;
using testing::ScopedFaultPlan;

constexpr char kFilespec[] = "%D:\\PCB\\HDRS\\KLV0005.001";
constexpr char kDir[] = "d/PCB/DIRS/DIR1";
constexpr char kBackup[] = "d/PCB/DIRS/DBKP0005.001";
constexpr char kTemporary[] = "d/PCB/DIRS/DNEW0005.001";

/// `start` padded to 20 characters, then `rest`: its 21st character is
/// the first of `rest`.
std::string With21st(std::string start, const std::string& rest) {
  start.resize(20, ' ');
  return start + rest;
}

const std::string kE1 = Entry("GAMES.ZIP", "123456", "Games of the month");
const std::string kE2 = Entry("TOOLS.ZIP", "2048", "Tools");

class DirRewriteTest : public InserterTest {
 protected:
  DirRewriteTest() {
    Put("CONF0005.CFG", Lines({"Test BBS", "D:\\PCB\\GEN\\MENU5,D:\\PCB\\HDRS\\",
                               "1,D:\\PCB\\DIRS\\DIR1,000000000000,0,0,Games"}));
    std::filesystem::create_directories(Host("d/PCB/DIRS"));
  }
  /// Chooses conference 5 and lets the run go to its end: status 0 when
  /// the directory was done, 1 when it was bypassed.
  void RunConference5(int status = 0) { EXPECT_EQ(Run(" 5\r"), status); }
};

struct RewriteCase {
  const char* name;
  std::optional<std::string> old_dir;  ///< nullopt: no DIR file
  std::string new_dir;
};

class DirRewriteCases : public DirRewriteTest, public ::testing::WithParamInterface<RewriteCase> {};

TEST_P(DirRewriteCases, NewDirFileAndBackup) {
  const RewriteCase& c = GetParam();
  if (c.old_dir) Put(kDir, *c.old_dir);
  RunConference5();
  EXPECT_EQ(Get(kDir), c.new_dir);
  EXPECT_EQ(Get(kBackup), c.old_dir.value_or(""));
  EXPECT_FALSE(Exists(kTemporary));
  EXPECT_EQ(Get("KALVO.INC"), "D:\\PCB\\HDRS\\KLV0005.001,D:\\PCB\\DIRS\\DIR1\r\n");
  // A missing or empty DIR file is reported as created, and not as done.
  const bool created = !c.old_dir || c.old_dir->empty();
  EXPECT_EQ(FrameWith(17, 10, "Dir File did not exist.  CREATED by Kalvo!") != nullptr, created);
  EXPECT_EQ(FrameWith(18, 37, " Done ! ") != nullptr, !created);
  EXPECT_EQ(FrameWith(22, 25, "Error ("), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirRewriteCases,
    ::testing::Values(
        RewriteCase{"FirstLineIsAnEntry", Lines({kE1, kE2}), Lines({kFilespec, kE1, kE2})},
        RewriteCase{"OldFilespecTitleAndBlankLinesGo",
                    Lines({"%D:\\OLD\\KLV0005.001", "      GAMES OF THE MONTH", "", "", kE1, kE2}),
                    Lines({kFilespec, kE1, kE2})},
        // Neither a colour line, nor a blank, lower-case or "-" start is an
        // entry, whatever its 21st character.
        RewriteCase{
            "TitlesAndColourLinesGo",
            Lines({With21st("@X1FGames", "5 files"), With21st("games", "7"),
                   With21st(" GAMES", "7"), With21st("-----", "7"), kE1, "  more text", kE2}),
            Lines({kFilespec, kE1, "  more text", kE2})},
        RewriteCase{"ShortPercentLineGoes", Lines({"%NOTE", kE1}), Lines({kFilespec, kE1})},
        // A long "%" line with a digit as its 21st character is an entry,
        // unless it names a header file of this suite (in any case).
        RewriteCase{"LongPercentLineIsAnEntry",
                    Lines({With21st("%c:\\pcb\\klv", "1"), With21st("%NEWS", "7 lines"), kE1}),
                    Lines({kFilespec, With21st("%NEWS", "7 lines"), kE1})},
        RewriteCase{"OnlyHeaderLines", Lines({"%D:\\OLD\\KLV0005.001", "Title", "", "@X07"}),
                    Lines({kFilespec})},
        RewriteCase{"OnlyEntryIsTheLastLine", "Title\r\n\r\n" + kE1, Lines({kFilespec, kE1})},
        // Below the first entry every line is copied as it stands.
        RewriteCase{
            "LinesBelowTheFirstEntryStay",
            Lines({kE1, "  lower", "-----", "@X0E", "%D:\\OLD\\KLV0005.001", "", kE2}),
            Lines({kFilespec, kE1, "  lower", "-----", "@X0E", "%D:\\OLD\\KLV0005.001", "", kE2})},
        RewriteCase{"LineEndsBecomeCrLf", "Title\n" + kE1 + "\n" + kE2 + "\r\n\x1A",
                    Lines({kFilespec, kE1, kE2})},
        RewriteCase{"EmptyDirFile", "", Lines({kFilespec})},
        RewriteCase{"MissingDirFile", std::nullopt, Lines({kFilespec})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirRewriteTest, ProcessingTwiceGivesTheSameFile) {
  Put(kDir, Lines({"%D:\\OLD\\KLV0005.001", "Title", kE1, kE2}));
  RunConference5();
  const std::string first = Get(kDir);
  RunConference5();
  EXPECT_EQ(Get(kDir), first);
  EXPECT_EQ(Get(kBackup), first);
}

TEST_F(DirRewriteTest, EarlierBackupIsReplaced) {
  Put(kDir, Lines({kE1}));
  Put(kBackup, "stale backup\r\n");
  RunConference5();
  EXPECT_EQ(Get(kBackup), Lines({kE1}));
}

TEST_F(DirRewriteTest, PathWithoutBackslashKeepsTheBackupInTheCurrentDirectory) {
  Put("CONF0005.CFG", Lines({"Test BBS", "MENU5,D:\\PCB\\HDRS\\", "1,DIR1,000000000000,0,0,A"}));
  Put("DIR1", Lines({"Title", kE1}));
  RunConference5();
  EXPECT_EQ(Get("DIR1"), Lines({kFilespec, kE1}));
  EXPECT_EQ(Get("DBKP0005.001"), Lines({"Title", kE1}));
  EXPECT_FALSE(Exists("DNEW0005.001"));
}

TEST_F(DirRewriteTest, HeaderPathWithACommaNamesTheRightDirFile) {
  // The header path is the rest of line 2, commas included; a DIR file
  // path never holds one.
  Put("CONF0005.CFG",
      Lines({"Test BBS", "MENU5,D:\\HDRS,NEW\\", "1,D:\\PCB\\DIRS\\DIR1,000000000000,0,0,A"}));
  Put(kDir, Lines({"Title", kE1}));
  RunConference5();
  EXPECT_EQ(Get("KALVO.INC"), "D:\\HDRS,NEW\\KLV0005.001,D:\\PCB\\DIRS\\DIR1\r\n");
  EXPECT_EQ(Get(kDir), Lines({"%D:\\HDRS,NEW\\KLV0005.001", kE1}));
  EXPECT_EQ(Get(kBackup), Lines({"Title", kE1}));
  EXPECT_EQ(FrameWith(22, 25, "Error ("), nullptr);
}

/// How another program holds the DIR file.
enum class Holder { kReader, kWriter };

class LockedDirFile : public DirRewriteTest, public ::testing::WithParamInterface<Holder> {};

TEST_P(LockedDirFile, IsBypassedWithError70AndLeftAsItWas) {
  const std::string old_dir = Lines({"Title", kE1});
  Put(kDir, old_dir);
  Put(kBackup, "earlier backup\r\n");
  DosFiles other(root_);
  other.MapDrive('D', Host("d"));
  std::unique_ptr<DosFile> held;
  ASSERT_EQ(GetParam() == Holder::kReader ? other.OpenRead("D:\\PCB\\DIRS\\DIR1", &held)
                                          : other.OpenAppend("D:\\PCB\\DIRS\\DIR1", &held),
            0);
  RunConference5(1);
  EXPECT_EQ(Get(kDir), old_dir);
  EXPECT_EQ(Get(kBackup), "earlier backup\r\n");
  const Frame* error = FrameWith(22, 25, "Error ( 70 ) On Above Directory File! ");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->screen.TextAt(23, 30, 30), "  Permission denied (SHARE)   ");
  const Frame* bypassed = FrameWith(22, 15, "            The Above Directory was Bypassed...");
  ASSERT_NE(bypassed, nullptr);
  EXPECT_GT(bypassed, error);
  EXPECT_EQ(FrameWith(16, 10, "DIR FileSpec ="), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Holders, LockedDirFile,
                         ::testing::Values(Holder::kReader, Holder::kWriter));

/// A fault at a system call of the rewrite: the write of the new DIR file
/// (the last write of a clean run), or the reads of the backup.
struct FaultCase {
  const char* name;
  bool write;
  int error_errno;
  int error;  ///< the DOS number shown
  const char* text;
};

class RewriteFault : public DirRewriteTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RewriteFault, LeavesTheDirFileAsItWas) {
  const FaultCase& c = GetParam();
  const std::string old_dir = Lines({"Title", kE1, "  more", kE2});
  Put(kDir, old_dir);
  // A clean run counts the writes.
  FaultPlan count;
  {
    ScopedFaultPlan counting(count);
    RunConference5();
  }
  Put(kDir, old_dir);
  std::filesystem::remove(Host(kBackup));

  FaultPlan plan;
  if (c.write) {
    plan.fail_write_at = count.writes;
    plan.write_errno = c.error_errno;
  } else {
    plan.bad_file = std::filesystem::path(kBackup).filename().string();
    plan.read_errno = c.error_errno;
  }
  const std::size_t frames_before = frames().size();
  {
    ScopedFaultPlan faults(plan);
    RunConference5(1);
  }

  EXPECT_EQ(Get(kDir), old_dir);
  EXPECT_EQ(Get(kBackup), old_dir);
  EXPECT_FALSE(Exists(kTemporary));
  const std::string error_start = "Error ( " + std::to_string(c.error) + " )";
  auto at = [](int row, int col, const std::string& text) {
    return
        [=](const Screen& s) { return s.TextAt(row, col, static_cast<int>(text.size())) == text; };
  };
  const Frame* error = FindFrame(at(22, 25, error_start), frames_before);
  const Frame* bypassed =
      FindFrame(at(22, 15, "            The Above Directory was Bypassed..."), frames_before);
  const bool done = FindFrame(at(18, 37, " Done ! "), frames_before) != nullptr;
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->screen.TextAt(23, 30, 30), c.text);
  ASSERT_NE(bypassed, nullptr);
  EXPECT_GT(bypassed, error);
  EXPECT_FALSE(done);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RewriteFault,
    ::testing::Values(FaultCase{"DiskFullOnTheNewDirFile", true, ENOSPC, dos::kDiskFull,
                                "         Disk Full            "},
                      FaultCase{"DiskNotReadyReadingTheBackup", false, ESTALE, dos::kDiskNotReady,
                                "        Disk not ready        "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirRewriteTest, MissingDirFileStaysMissingWhenItsRewriteFails) {
  FaultPlan plan;
  plan.fail_write_at = 2;  // after the work list: the new DIR file
  {
    ScopedFaultPlan faults(plan);
    RunConference5(1);
  }
  EXPECT_FALSE(Exists(kDir));
  EXPECT_FALSE(Exists(kTemporary));
  EXPECT_NE(FrameWith(22, 25, "Error ( 61 ) On Above Directory File! "), nullptr);
  EXPECT_NE(FrameWith(22, 15, "            The Above Directory was Bypassed..."), nullptr);
}

TEST_F(DirRewriteTest, CreatedDirFileThatGotAnEntryMeanwhileIsKept) {
  FaultPlan plan;
  plan.fail_write_at = 2;  // after the work list: the new DIR file
  std::optional<ScopedFaultPlan> faults(plan);
  // While the error display stands, the BBS adds an upload to the DIR
  // file that the backup step created empty.
  bool added = false;
  host_->keyboard.SetIdle([&] {
    if (!added && Text(22, 25, 7) == "Error (") {
      added = true;
      Put(kDir, Lines({kE1}));
    }
  });
  RunConference5(1);
  faults.reset();
  EXPECT_TRUE(added);
  EXPECT_EQ(Get(kDir), Lines({kE1}));
  EXPECT_FALSE(Exists(kTemporary));
}

TEST_F(DirRewriteTest, CtrlCDuringTheRewriteLeavesTheDirFileAndNoTemporaryFile) {
  const std::string old_dir = Lines({"Title", kE1, kE2});
  Put(kDir, old_dir);
  bool pressed = false;
  host_->keyboard.SetIdle([&] {
    if (!pressed && Exists(kTemporary)) {
      pressed = true;
      host_->keys.Press(keys::kCtrlC);
    }
  });
  EXPECT_THROW(RunConference5(), Interrupted);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(Get(kDir), old_dir);
  EXPECT_FALSE(Exists(kTemporary));
}

/// How the backup is made: a second name of the DIR file, or a copy where
/// the file system refuses links.
struct BackupKind {
  const char* name;
  bool links_refused;
};

class BackupKinds : public DirRewriteTest, public ::testing::WithParamInterface<BackupKind> {
 protected:
  /// The fault plan only refuses links (or does nothing): it keeps the
  /// order in which things reached the disk.
  FaultPlan plan_;
  std::optional<ScopedFaultPlan> faults_;
  void SetUp() override {
    plan_.refuse_links = GetParam().links_refused;
    faults_.emplace(plan_);
  }
};

TEST_P(BackupKinds, FullDiskLeavesTheDirFileAsItWas) {
  SmallDisk disk(Host("t"), "192k");
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs; full disk not tested";
  host_->files.MapDrive('T', Host("t"));
  Put("CONF0005.CFG",
      Lines({"Test BBS", "MENU5,D:\\PCB\\HDRS\\", "1,T:\\DIR1,000000000000,0,0,A"}));
  // The DIR file and a copied backup fit on the disk; one more copy does
  // not.
  const std::size_t size = GetParam().links_refused ? 80 * 1024 : 110 * 1024;
  std::string old_dir = "Title\r\n";
  while (old_dir.size() < size) old_dir += kE1 + "\r\n";
  Put("t/DIR1", old_dir);
  RunConference5(1);
  EXPECT_EQ(Get("t/DIR1"), old_dir);
  EXPECT_EQ(Get("t/DBKP0005.001"), old_dir);
  EXPECT_FALSE(Exists("t/DNEW0005.001"));
  const Frame* error = FrameWith(22, 25, "Error ( 61 ) On Above Directory File! ");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->screen.TextAt(23, 30, 30), "         Disk Full            ");
  EXPECT_NE(FrameWith(22, 15, "            The Above Directory was Bypassed..."), nullptr);
}

// The backup is the source of the new DIR file and the way back to the old
// one: its name (and a copy's bytes) and the new file's bytes are on the
// disk before the new file takes the DIR file's place; that rename is on
// the disk by the end of the run.
TEST_P(BackupKinds, TheBackupIsOnTheDiskBeforeTheDirFileIsReplaced) {
  Put(kDir, Lines({"Title", kE1}));
  RunConference5();
  std::vector<std::string> order = {"sync KALVO.$$$", "replace KALVO.INC", "replace DBKP0005.001"};
  if (GetParam().links_refused) order.push_back("sync DBKP0005.001");
  for (const char* step :
       {"sync DNEW0005.001", "sync folder DIRS", "replace DIR1", "sync folder DIRS"})
    order.push_back(step);
  // The work list's folder, the board folder, is synced at the end too.
  std::vector<std::string> seen = plan_.disk_order;
  std::erase(seen, "sync folder " + std::filesystem::path(root_).filename().string());
  EXPECT_EQ(seen, order);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BackupKinds,
                         ::testing::Values(BackupKind{"Linked", false}, BackupKind{"Copied", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A backup that is the old DIR file under a second name keeps its rights
// and time, and giving it the older backup's place changes neither it nor
// the new DIR file, which takes the old one's rights.
TEST_F(DirRewriteTest, TheBackupIsTheOldDirFileWithItsRightsAndTime) {
  namespace fs = std::filesystem;
  const std::string old_dir = Lines({"Title", kE1});
  Put(kDir, old_dir);
  Put(kBackup, "earlier backup\r\n");
  fs::permissions(Host(kDir), fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::others_read);
  fs::permissions(Host(kBackup), fs::perms::owner_read | fs::perms::owner_write);
  const auto old_time = fs::last_write_time(Host(kDir)) - std::chrono::hours(24 * 400);
  fs::last_write_time(Host(kDir), old_time);
  const fs::perms dir_rights = fs::status(Host(kDir)).permissions();
  RunConference5();
  EXPECT_EQ(Get(kBackup), old_dir);
  EXPECT_EQ(fs::status(Host(kBackup)).permissions(), dir_rights);
  EXPECT_EQ(fs::last_write_time(Host(kBackup)), old_time);
  EXPECT_EQ(fs::status(Host(kDir)).permissions(), dir_rights);
  EXPECT_EQ(Get(kDir), Lines({kFilespec, kE1}));
}

// Lines longer than a read hands over (a megabyte): a long title is left
// out whole, and every line from the first entry on is copied byte for
// byte.
TEST_F(DirRewriteTest, LongLinesAreCopiedWhole) {
  const std::size_t bound = DosFiles::kMaxLineBytes;
  const std::string long_title(bound + 100, 'T');
  const std::string long_entry = kE1 + std::string(bound + 200, 'x');
  const std::string long_text = "  " + std::string(2 * bound + 128, 'c');
  const std::string old_dir = Lines({long_title, long_entry, long_text, "last"});
  Put(kDir, old_dir);
  RunConference5();
  EXPECT_EQ(Get(kDir), Lines({kFilespec, long_entry, long_text, "last"}));
  EXPECT_EQ(Get(kBackup), old_dir);
}

}  // namespace
}  // namespace kalvo
