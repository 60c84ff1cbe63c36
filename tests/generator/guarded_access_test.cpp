// Locked files, fatal errors, the Esc shutdown and the runs that end early:
// what the screen shows and which files are left as they were.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "board_fixture.h"
#include "platform/keyboard/keys.h"
#include "support/fault_seam.h"
#include "support/other_program_lock.h"

namespace kalvo::testing {
namespace {

const std::string kConfig =
    "Board\r\nMENU,HEADS\\\r\n1,DIR1,000000000000,0,0,One\r\n;M text\r\n"
    "2,DIR2,000000000000,0,0,Two\r\n";

class GuardedAccessTest : public BoardTest {
 protected:
  GuardedAccessTest() {
    Put("CONF0012.CFG", kConfig);
    std::string dir;
    for (int i = 0; i < 300; ++i)
      dir += "FILE" + std::to_string(1000 + i) + ".ZIP      100  01-02-94\r\n";
    Put("DIR1", dir);
    Put("DIR2", "TWO.ZIP           200  01-02-94  two\r\n");
    Put("MENU", "old menu");
    // With a colour file no error comes before the lock: the wait counter
    // still stands at its start.
    Put("CONF0012.COL", "BOXTOP=@X17\r\n");
    std::filesystem::create_directories(std::filesystem::path(root_) / "HEADS");
  }
  /// Keeps every new text of the status line.
  void WatchStatus(std::function<void()> also = {}) {
    host_->keyboard.SetIdle([this, also] {
      std::string text = Row(24);
      if (status_.empty() || status_.back() != text) status_.push_back(text);
      if (also) also();
    });
  }
  /// True when a status line began with `text` (a shorter text leaves the
  /// tail of the one before it).
  bool Saw(const std::string& text) const {
    for (const std::string& s : status_) {
      if (s.compare(0, text.size(), text) == 0) return true;
    }
    return false;
  }
  void ExpectConfigAndMenuUnchanged() {
    EXPECT_EQ(Get("CONF0012.CFG"), kConfig);
    EXPECT_EQ(Get("MENU"), "old menu");
  }
  std::vector<std::string> status_;
};

const std::string kWaiting = "                    Waiting for File ....  =";

TEST_F(GuardedAccessTest, DirFileLockedForTenSecondsIsWaitedFor) {
  std::unique_ptr<DosFile> lock;  // another program's open file
  ASSERT_EQ(host_->files.OpenAppend("DIR2", &lock), 0);
  WatchStatus([&] {
    if (host_->clock.Seconds() >= 10) lock.reset();
  });
  EXPECT_EQ(Run("CONF0012.CFG"), 0);
  EXPECT_TRUE(Saw(kWaiting + " 59 "));
  EXPECT_TRUE(Saw(kWaiting + " 58 "));
  EXPECT_TRUE(Saw(kWaiting + " 57 "));
  EXPECT_FALSE(Saw(kWaiting + " 56 "));
  EXPECT_NEAR(host_->clock.Seconds(), 12, 0.5);
  EXPECT_NE(Get("CONF0012.CFG"), kConfig);
  EXPECT_NE(Get("MENU"), "old menu");
}

// Another program that locks with flock rather than fcntl: its exclusive
// lock is waited for with the same countdown, its shared one lets the DIR
// file be read at once.
TEST_F(GuardedAccessTest, DirFileFlockedByAnotherProgram) {
  for (bool exclusive : {true, false}) {
    Put("CONF0012.CFG", kConfig);
    const double start = host_->clock.Seconds();
    status_.clear();
    OtherProgramLock other(Host("DIR2"), exclusive ? OtherProgramLock::Kind::kFlockExclusive
                                                   : OtherProgramLock::Kind::kFlockShared);
    ASSERT_TRUE(other.held());
    WatchStatus([&] {
      if (host_->clock.Seconds() - start >= 10) other.Release();
    });
    EXPECT_EQ(Run("CONF0012.CFG"), 0);
    EXPECT_EQ(Saw(kWaiting + " 59 "), exclusive);
    EXPECT_EQ(Saw(kWaiting + " 57 "), exclusive);
    EXPECT_FALSE(Saw(kWaiting + " 56 "));
    EXPECT_NE(Get("CONF0012.CFG"), kConfig);
    host_->keyboard.SetIdle({});  // it refers to this round's lock
  }
}

// Nobody watches a run under cron: the wait is said on standard error when
// it begins and when it ends, and a stop by a signal meanwhile names the
// file it waited for.
TEST_F(GuardedAccessTest, AWaitIsSaidAtOnceWhenNobodyWatches) {
  struct Case {
    double held_seconds;  // 0: for good
    int status;
    std::string end;
  } cases[] = {
      {10, 0, "kalvo30: DIR2 is free again after 12 s\n"},
      {0, 1, "kalvo30: DIR2 is still locked: the run gives up after 236 s\n"},
  };
  for (const Case& c : cases) {
    Put("CONF0012.CFG", kConfig);
    const double start = host_->clock.Seconds();
    std::unique_ptr<DosFile> lock;
    ASSERT_EQ(host_->files.OpenAppend("DIR2", &lock), 0);
    std::ostringstream notices;
    std::vector<std::string> last_words;
    Platform& platform = host_->platform();
    platform.notices = &notices;
    platform.set_last_words = [&](std::string_view line) { last_words.emplace_back(line); };
    WatchStatus([&] {
      if (c.held_seconds > 0 && host_->clock.Seconds() - start >= c.held_seconds) lock.reset();
    });
    EXPECT_EQ(Run("CONF0012.CFG"), c.status);
    const std::string where = "DIR2 (Linux path " + Host("DIR2") + ")";
    EXPECT_EQ(notices.str(), "kalvo30: waiting for " + where +
                                 ": locked by another process; trying again every 4 s for up to "
                                 "236 s\n" +
                                 c.end);
    EXPECT_EQ(last_words, (std::vector<std::string>{"kalvo30: stopped while waiting for " + where +
                                                        ", locked by another process\n",
                                                    ""}));
    host_->keyboard.SetIdle({});
  }
}

TEST_F(GuardedAccessTest, HeaderFileIsAnnouncedOnceItIsCreated) {
  // A header file that a node is still showing is waited for; the status
  // line then says what is written, not what was waited for.
  std::unique_ptr<DosFile> lock;
  ASSERT_EQ(host_->files.OpenAppend("HEADS\\KLV0012.001", &lock), 0);
  WatchStatus([&] {
    if (host_->clock.Seconds() >= 6) lock.reset();
  });
  EXPECT_EQ(Run("CONF0012.CFG"), 0);
  const std::string writing = " " + std::string(22, ' ') + "Writing: HEADS\\KLV0012.001";
  std::vector<std::string> seen;
  for (const std::string& s : status_) {
    if (s.rfind(kWaiting, 0) == 0) seen.push_back("waiting");
    if (s.rfind(writing, 0) == 0) seen.push_back("writing");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"waiting", "waiting", "writing"}));
}

TEST_F(GuardedAccessTest, DirFileLockedForGoodEndsTheRun) {
  std::unique_ptr<DosFile> lock;
  ASSERT_EQ(host_->files.OpenAppend("DIR2", &lock), 0);
  WatchStatus();
  EXPECT_EQ(Run("CONF0012.CFG"), 1);
  EXPECT_TRUE(Saw(kWaiting + " 1 "));
  EXPECT_EQ(Row(24), " (70)  Error: Premission denied (SHARE) Cannot Continue");
  EXPECT_NEAR(host_->clock.Seconds(), 59 * 4 + 5, 1);
  ExpectConfigAndMenuUnchanged();
}

TEST_F(GuardedAccessTest, FatalErrorsStopAtOnce) {
  Put("CONF0012.CFG", "Board\r\nMENU,HEADS\\\r\n1,NODIR\\DIR9,000000000000,0,0,One\r\n");
  EXPECT_EQ(Run("CONF0012.CFG"), 1);
  EXPECT_EQ(Row(24), " (76)  Error: Path Noth Found; Cannot Continue....");
  EXPECT_EQ(Get("CONF0012.CFG"), "Board\r\nMENU,HEADS\\\r\n1,NODIR\\DIR9,000000000000,0,0,One\r\n");
  EXPECT_EQ(Get("MENU"), "old menu");
  EXPECT_FALSE(Exists("MENU.NEW") && Get("MENU.NEW").find("@XFF") != std::string::npos);
}

TEST_F(GuardedAccessTest, EscOrCtrlCDuringAScanLeavesEverythingAsItWas) {
  for (const std::string& key : {keys::kEsc, keys::kCtrlC}) {
    host_ = std::make_unique<HeadlessPlatform>(root_);
    // The key arrives a few keyboard services after DIR1's scan began.
    bool pressed = false;
    WatchStatus([&] {
      if (!pressed && status_.back().find("Processing") != std::string::npos) {
        host_->keys.Press(key, 0, host_->keys.reads + 20);
        pressed = true;
      }
    });
    EXPECT_EQ(Run("CONF0012.CFG"), 2);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(Row(24), Rep(' ', 15) + "User Requested ShutDown [Esc]ape Key Pressed. Bye!");
    EXPECT_TRUE(At(24, 16).blink);
    EXPECT_EQ(At(24, 16).fg, 15);
    EXPECT_EQ(At(24, 16).bg, 1);
    ExpectConfigAndMenuUnchanged();
    EXPECT_FALSE(Exists("HEADS/KLV0012.001"));
  }
}

TEST_F(GuardedAccessTest, CtrlCWhileTheFilesArePutInPlaceIsANormalEnd) {
  // Once the new configuration file has taken the old one's place, the run
  // finishes whatever is pressed: a normal end, nothing else.
  bool newcfg_seen = false;
  bool pressed = false;
  WatchStatus([&] {
    if (Exists("NEWCFG")) newcfg_seen = true;
    if (newcfg_seen && !pressed && !Exists("NEWCFG")) {
      host_->keys.Press(keys::kCtrlC);
      host_->keys.Press(keys::kEsc);
      pressed = true;
    }
  });
  EXPECT_EQ(Run("CONF0012.CFG"), 0);
  EXPECT_TRUE(pressed);
  EXPECT_NE(Get("MENU"), "old menu");
  EXPECT_NE(Row(25).find("Totals:"), std::string::npos);
  EXPECT_EQ(host_->screen().row(), 25);
}

TEST_F(GuardedAccessTest, LockKeysClickAndTheRunGoesOn) {
  host_->keys.Press(keys::kCapsLock);
  host_->keys.Press(keys::kNumLock);
  EXPECT_EQ(Run("CONF0012.CFG"), 0);
  EXPECT_EQ(host_->keys.lock_clears, 2);
  ASSERT_EQ(host_->sound.events.size(), 2u);
  EXPECT_EQ(host_->sound.events[0], (SoundEvent{1100, 0.15, false}));
}

TEST_F(GuardedAccessTest, HeaderFileNotCreatedEndsTheRunEarly) {
  // A folder in the header file's place cannot be opened as a file (75).
  std::filesystem::create_directories(std::filesystem::path(root_) / "HEADS/KLV0012.001");
  EXPECT_EQ(Run("CONF0012.CFG"), 1);
  EXPECT_EQ(Row(23), " ** ERR: FILE HEADS\\KLV0012.001 ON OPEN!  ERR:75");
  // No line is lost: the lines not handled are copied as they were.
  EXPECT_EQ(Get("CONF0012.CFG"), kConfig);
  EXPECT_EQ(Get("MENU"), "old menu");
  std::string partial = Get("MENU.NEW");
  EXPECT_NE(partial.find("One"), std::string::npos);
  EXPECT_EQ(partial.find("Two"), std::string::npos);
  EXPECT_EQ(partial.substr(partial.size() - 4), "@XFF");
  EXPECT_NE(Row(24).find("Directories Updated: 001"), std::string::npos);
}

TEST_F(GuardedAccessTest, FailedWriteToNewcfgKeepsTheConfigurationFile) {
  FaultPlan io_error;
  io_error.unwritable_file = "NEWCFG";
  io_error.write_errno = EIO;
  ScopedFaultPlan faults(io_error);
  EXPECT_EQ(Run("CONF0012.CFG"), 1);
  EXPECT_EQ(Get("CONF0012.CFG"), kConfig);
  EXPECT_NE(Row(23).find("NEWCFG"), std::string::npos);
  EXPECT_NE(Row(23).find("57"), std::string::npos);
}

TEST_F(GuardedAccessTest, ReadErrorsThatRepeatEndTheScanOfThatFile) {
  // Every read of DIR1 fails, as on a bad sector.
  FaultPlan bad_sector;
  bad_sector.bad_file = "DIR1";
  ScopedFaultPlan faults(bad_sector);
  EXPECT_EQ(Run("CONF0012.CFG"), 1);
  EXPECT_EQ(bad_sector.bad_file_reads, 2);
  // Each message is printed where the cursor stands, after the counts.
  std::string screen = host_->ScreenText();
  std::size_t first = screen.find("ERR: FILE DIR1 ON READ57");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(screen.find("ERR: FILE DIR1 ON READ57", first + 1), std::string::npos);
  EXPECT_NE(Get("CONF0012.CFG").find("1,DIR1,"), std::string::npos);
  // The run went on with DIR2 and wrote the files.
  EXPECT_NE(Get("CONF0012.CFG").find("2,DIR2,"), std::string::npos);
  EXPECT_NE(Get("MENU"), "old menu");
}

TEST_F(GuardedAccessTest, ReadErrorMessageFollowsTheCountsOnTheDirectorysRow) {
  // The second read of DIR1 fails, after the entries of the first block
  // were counted.
  std::string dir;
  for (int i = 0; i < 3000; ++i)
    dir += "FILE" + std::to_string(1000 + i) + ".ZIP      100  01-02-94\r\n";
  Put("DIR1", dir);
  FaultPlan bad_sector;
  bad_sector.bad_file = "DIR1";
  bad_sector.bad_file_good_reads = 1;
  ScopedFaultPlan faults(bad_sector);
  EXPECT_EQ(Run("CONF0012.CFG"), 1);
  // The directory's row stays whole; the message starts after its counts.
  EXPECT_EQ(Row(8).substr(0, 12), "    1   DIR1");
  EXPECT_EQ(Row(8).substr(56, 7), "  1,985");  // the lines of 33 bytes in 64 KiB
  EXPECT_EQ(Row(8).substr(77, 2), "**");
  EXPECT_EQ(Row(9).substr(0, 20), "ERR: FILE DIR1 ON RE");
}

}  // namespace
}  // namespace kalvo::testing
