// The scan on worker threads: a run with them leaves the screen and the
// files of a run on one thread, byte for byte, whatever its DIR files do
// (locked for a while, missing, not files, unreadable, named like the
// run's own files), and Esc stops it with nothing replaced.
#include "generator/scan_ahead.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "board_fixture.h"
#include "platform/keyboard/keys.h"
#include "support/fault_seam.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;

/// A DIR file of `entries` entries of `size` bytes, with description lines.
std::string DirFile(int entries, int size) {
  std::string text = "%C:\\PCB\\HEADS\\KLV0012.001\r\n@X0E  Heading 1994           7\r\n";
  for (int i = 0; i < entries; ++i) {
    std::string number = std::to_string(size + i);
    text += "FILE" + std::to_string(1000 + i) + ".ZIP" + std::string(13 - number.size(), ' ') +
            number + "  01-02-94  file\r\n                               | more\r\n";
  }
  return text;
}

class ScanAheadTest : public BoardTest {
 protected:
  /// Eight directories: plain ones of several sizes, one locked by another
  /// program for its first ten seconds, one missing, one a folder, one
  /// that cannot be read, one named like a header file.
  void MakeBoard() {
    fs::remove_all(root_);
    fs::create_directories(fs::path(root_) / "HEADS");
    Put("CONF0012.CFG",
        "Board\r\nMENU,HEADS\\\r\n"
        "1,DIR1,000000000000,0,0,One\r\n;M text\r\n2,DIR2,000000000000,0,0,Two\r\n"
        "3,LOCKED,000000000000,0,0,Locked\r\n;S\r\n4,NODIR,000000000000,0,0,Missing\r\n"
        "5,FOLDER,000000000000,0,0,Folder\r\n6,SECRET,000000000000,0,0,Unreadable\r\n"
        "7,KLVDIR,000000000000,0,0,Own name\r\n8,dir8,000000000000,0,0,Last\r\n");
    Put("CONF0012.COL", "BOXTOP=@X17\r\n");
    Put("MENU", "old menu");
    Put("DIR1", DirFile(dir1_entries_, dir1_size_));
    Put("DIR2", DirFile(0, 0));
    Put("LOCKED", DirFile(20, 7));
    MakeFolder("FOLDER");
    Put("SECRET", DirFile(5, 9));
    ::chmod(Host("SECRET").c_str(), 0);  // unreadable unless run as root
    Put("KLVDIR", DirFile(2, 3));
    Put("DIR8", DirFile(700, 12345));
    for (const char* name : {"DIR1", "DIR2", "LOCKED", "SECRET", "KLVDIR", "DIR8"})
      Touch(name, 1994, 3, 5, 14, 7, 32);
  }

  /// The entries of DIR1 and the size of its first.
  int dir1_entries_ = 3000;
  int dir1_size_ = 100;

  /// Runs `tail` on a fresh board with `threads` workers; returns the
  /// status texts as they came, the final screen (text and colours of
  /// every cell) and every file. With `after_a_run`, a run on one thread
  /// has stored the stamps first and two DIR files changed since, so the
  /// run meets unchanged directories before its first changed one.
  std::string RunOnFreshBoard(const std::string& tail, int threads, bool after_a_run = false) {
    MakeBoard();
    if (after_a_run) {
      host_ = std::make_unique<HeadlessPlatform>(root_);
      RunKalvo30(host_->platform(), "CONF0012.CFG", 0);
      Touch("DIR2", 1995, 1, 2, 3, 4, 6);
      Touch("DIR8", 1995, 1, 2, 3, 4, 6);
    }
    host_ = std::make_unique<HeadlessPlatform>(root_);
    std::unique_ptr<DosFile> lock;  // another program's open file
    EXPECT_EQ(host_->files.OpenAppend("LOCKED", &lock), 0);
    // Every new text of the status line, in order, with the time it came.
    std::string statuses;
    std::string last;
    host_->keyboard.SetIdle([&] {
      if (host_->clock.Seconds() >= 10) lock.reset();
      if (Row(24) != last) {
        last = Row(24);
        statuses += std::to_string(host_->clock.Seconds()) + " " + last + "\n";
      }
    });
    int status = RunKalvo30(host_->platform(), tail, threads);
    std::string result = "status " + std::to_string(status) + "\n" + statuses;
    for (int row = 1; row <= 25; ++row) {
      result += Row(row) + "\n";
      for (int col = 1; col <= 80; ++col) {
        const Cell& cell = At(row, col);
        result += static_cast<char>('A' + cell.fg);
        result += static_cast<char>('a' + cell.bg);
        result += cell.blink ? '*' : '.';
      }
      result += "\n";
    }
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      if (!entry.is_regular_file()) continue;
      std::string rel = fs::relative(entry.path(), root_).string();
      files[rel] = rel == "SECRET" ? "" : Get(rel);
      // A large DIR file by its size and a hash, so a difference shows
      // in a few lines.
      if (files[rel].size() > (1 << 20))
        files[rel] = std::to_string(files[rel].size()) + " bytes, hash " +
                     std::to_string(std::hash<std::string>()(files[rel]));
    }
    for (const auto& [name, bytes] : files) result += "== " + name + "\n" + bytes + "\n";
    return result;
  }
};

TEST_F(ScanAheadTest, WorkersGiveTheScreenAndFilesOfOneThread) {
  for (const std::string tail :
       {"CONF0012.CFG", "CONF0012.CFG/F", "CONF0012.CFG/F/M", "CONF0012.CFG/B", "CONF0012.CFG/T"}) {
    const std::string alone = RunOnFreshBoard(tail, 0);
    EXPECT_NE(alone.find("Waiting for File"), std::string::npos) << tail;
    for (int threads : {1, 3, 8}) {
      EXPECT_EQ(RunOnFreshBoard(tail, threads), alone) << tail << " with " << threads;
    }
  }
  // The workers start at the first directory that changed.
  const std::string alone = RunOnFreshBoard("CONF0012.CFG", 0, true);
  EXPECT_NE(alone.find("Directories Updated: 002"), std::string::npos);
  EXPECT_EQ(RunOnFreshBoard("CONF0012.CFG", 3, true), alone);
}

// A DIR file large enough to be counted in pieces on several threads: by
// a worker (/F), by the run itself (the first directory to scan without
// /F), and one whose every read fails.
TEST_F(ScanAheadTest, ALargeDirFileInPiecesGivesTheScreenAndFilesOfOneThread) {
  dir1_entries_ = 120000;  // 10 MB
  dir1_size_ = 10000000;
  for (const std::string tail : {"CONF0012.CFG/F", "CONF0012.CFG"}) {
    const std::string alone = RunOnFreshBoard(tail, 0);
    EXPECT_NE(alone.find("1,DIR1,940305140732,120000,"), std::string::npos) << tail;
    for (int threads : {2, 8}) {
      EXPECT_EQ(RunOnFreshBoard(tail, threads), alone) << tail << " with " << threads;
    }
  }
  FaultPlan plan;
  plan.bad_file = "DIR1";
  ScopedFaultPlan faults(plan);
  const std::string alone = RunOnFreshBoard("CONF0012.CFG/F", 0);
  EXPECT_NE(alone.find("DIR1 ON READ57"), std::string::npos);
  EXPECT_EQ(RunOnFreshBoard("CONF0012.CFG/F", 8), alone);
}

TEST_F(ScanAheadTest, EscDuringTheScanLeavesTheConfigurationFileAndTheMenu) {
  MakeBoard();
  for (int i = 1; i <= 6; ++i) Put("DIR" + std::to_string(i), DirFile(20000, 100));
  const std::string config = Get("CONF0012.CFG");
  host_ = std::make_unique<HeadlessPlatform>(root_);
  // Esc once the second directory's row is drawn: the workers are still
  // on the files ahead.
  bool pressed = false;
  host_->keyboard.SetIdle([&] {
    if (!pressed && Row(9).find("DIR2") != std::string::npos) {
      host_->keys.Press(keys::kEsc);
      pressed = true;
    }
  });
  EXPECT_EQ(RunKalvo30(host_->platform(), "CONF0012.CFG/F", 4), 2);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(Row(24), Rep(' ', 15) + "User Requested ShutDown [Esc]ape Key Pressed. Bye!");
  EXPECT_EQ(Get("CONF0012.CFG"), config);
  EXPECT_EQ(Get("MENU"), "old menu");
  EXPECT_FALSE(Exists("HEADS/KLV0012.002"));
}

TEST(ScanAheadNamesTest, FilesTheRunWritesAreLeftToIt) {
  const std::vector<std::string> own = {"CONF0012.CFG", "DIRMENU"};
  for (const char* name :
       {"C:\\PCB\\HEADS\\KLV0012.003", "dbkp0012.001", "DBKT0012.001",
        "C:\\PCB\\HEADS\\KLVT0012.003", "NEWCFG", "MENU.NEW", "D:CONF0012.CFG", "GEN/dirmenu"})
    EXPECT_TRUE(MayBeWrittenByTheRun(name, own)) << name;
  for (const char* name : {"C:\\PCB\\DIRS\\DIR1", "KLV", "DIRMENU.TXT"})
    EXPECT_EQ(MayBeWrittenByTheRun(name, own), std::string(name) == "KLV") << name;
}

}  // namespace
}  // namespace kalvo::testing
