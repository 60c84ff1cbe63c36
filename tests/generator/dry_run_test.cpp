// kalvo30 --dry-run: it changes no file of the board, and the files it
// names are the files a real run on the same board then changes, with the
// same exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "board_fixture.h"
#include "support/other_program_lock.h"

namespace kalvo::testing {
namespace {

namespace fs = std::filesystem;

/// What a file is on the disk: its bytes, and what a replace or a touch
/// changes.
struct FileState {
  std::string bytes;
  ino_t inode = 0;
  fs::file_time_type time;
  bool operator==(const FileState&) const = default;
};

class DryRunTest : public BoardTest {
 protected:
  DryRunTest() {
    Put("CONF0012.CFG",
        "Board\r\nMENU,HEADS\\\r\n"
        "1,DIR1,000000000000,0,0,One\r\n;M text\r\n2,DIR2,000000000000,0,0,Two\r\n");
    Put("DIR1", "ONE.ZIP           500  03-04-95  One file\r\n");
    Put("DIR2", "TWO.ZIP           700  03-04-95  Two\r\n");
    Touch("DIR1", 1995, 3, 4, 10, 0, 0);
    Touch("DIR2", 1995, 3, 4, 10, 0, 0);
    MakeFolder("HEADS");
    EXPECT_EQ(Run("CONF0012.CFG"), 0);  // stores the stamps: a board at rest
  }

  /// Every file of the board folder by its relative path.
  std::map<std::string, FileState> Snapshot() const {
    std::map<std::string, FileState> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      if (!entry.is_regular_file()) continue;
      struct stat st;
      ::stat(entry.path().c_str(), &st);
      const std::string rel = fs::relative(entry.path(), root_).string();
      files[rel] = {Get(rel), st.st_ino, entry.last_write_time()};
    }
    return files;
  }

  /// The files a dry run names (relative paths), from its lines; the count
  /// line must close them.
  std::set<std::string> Named(const std::string& out) const {
    std::set<std::string> named;
    std::istringstream lines(out);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
      last = line;
      if (line.starts_with("kalvo30: would rescan ")) continue;
      const std::size_t at = line.find("(Linux path " + root_ + "/");
      if (at == std::string::npos) continue;
      const std::size_t from = at + 13 + root_.size();
      named.insert(line.substr(from, line.find(')', from) - from));
    }
    EXPECT_TRUE(last.starts_with("kalvo30: dry run: ")) << out;
    return named;
  }

  static std::set<std::string> Changed(const std::map<std::string, FileState>& before,
                                       const std::map<std::string, FileState>& after) {
    std::set<std::string> changed;
    for (const auto& [path, state] : after) {
      auto old = before.find(path);
      if (old == before.end() || !(old->second == state)) changed.insert(path);
    }
    for (const auto& [path, state] : before) {
      if (!after.contains(path)) changed.insert(path);
    }
    return changed;
  }

  int DryRun(const std::string& tail, std::string* out) {
    std::ostringstream report;
    host_->platform().report = &report;
    const int status = RunKalvo30(host_->platform(), tail, 0, true);
    host_->platform().report = nullptr;
    *out = report.str();
    return status;
  }
};

TEST_F(DryRunTest, NamesWhatTheRunThenChangesAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string tail;
    int status;
    std::set<std::string> named;
    int rescans;
  };
  int year = 1996;  // each change is newer than the stamp the last run stored
  auto changed_dir1 = [this, &year] {
    // Another byte count each time: the menu and the header change too.
    Put("DIR1", "ONE.ZIP           500  03-04-95  One file\r\nNEW.ZIP          " +
                    std::to_string(year) + "  03-04-95  New\r\n");
    Touch("DIR1", year++, 3, 4, 10, 0, 0);
  };
  auto nothing = [] {};
  const Case cases[] = {
      {"unchanged", nothing, "CONF0012.CFG", 0, {}, 0},
      {"unchanged, forced", nothing, "CONF0012.CFG/F", 0, {}, 2},
      {"changed",
       changed_dir1,
       "CONF0012.CFG",
       0,
       {"CONF0012.CFG", "MENU", "HEADS/KLV0012.001"},
       1},
      {"missing header file",
       [this] { fs::remove(Host("HEADS/KLV0012.002")); },
       "CONF0012.CFG/F",
       0,
       {"HEADS/KLV0012.002"},
       2},
      {"missing DIR file",
       [this] { fs::remove(Host("DIR2")); },
       "CONF0012.CFG",
       0,
       {"CONF0012.CFG", "MENU"},
       0},
      {"backups", nothing, "CONF0012.CFG/B", 0, {"DBKP0012.001", "DBKP0012.002"}, 0},
      {"test mode",
       changed_dir1,
       "CONF0012.CFG/T",
       0,
       {"CONF0012.CFG", "MENU.NEW", "HEADS/KLV0012.001"},
       1},
      // The lock outlasts both runs: the real one waits for it and stops
      // there, leaving its work files; the dry run does not wait.
      {"locked DIR file",
       changed_dir1,
       "CONF0012.CFG",
       1,
       {"HEADS/KLV0012.001", "NEWCFG", "MENU.NEW"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    std::unique_ptr<OtherProgramLock> lock;
    if (std::string(c.name) == "locked DIR file") {
      lock = std::make_unique<OtherProgramLock>(Host("DIR2"), OtherProgramLock::Kind::kFcntlWrite);
      ASSERT_TRUE(lock->held());
    }
    const auto before = Snapshot();
    std::string out;
    EXPECT_EQ(DryRun(c.tail, &out), c.status) << out;
    EXPECT_EQ(Snapshot(), before) << "the dry run changed the board";
    const std::set<std::string> named = Named(out);
    EXPECT_EQ(named, c.named) << out;
    std::size_t rescans = 0;
    for (std::size_t at = 0; (at = out.find("would rescan directory", at)) != std::string::npos;
         ++at)
      ++rescans;
    EXPECT_EQ(rescans, static_cast<std::size_t>(c.rescans)) << out;

    EXPECT_EQ(Run(c.tail), c.status);
    EXPECT_EQ(Changed(before, Snapshot()), named) << out;
    // The next case starts from a board at rest again.
    lock.reset();
    for (const char* work : {"NEWCFG", "MENU.NEW"}) fs::remove(Host(work));
    if (!Exists("DIR2")) {
      Put("DIR2", "TWO.ZIP           700  03-04-95  Two\r\n");
      Touch("DIR2", 1995, 3, 4, 10, 0, 0);
    }
    ASSERT_EQ(Run("CONF0012.CFG"), 0);
  }
}

}  // namespace
}  // namespace kalvo::testing
