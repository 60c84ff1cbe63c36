// --dry-run of kvinclud and klvupd3 on small boards, headless, their
// answers piped in: the dry run leaves every file and folder as it was,
// and the files it names are exactly the files the real run, given the
// same answers, then changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "support/other_program_lock.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_lines.h"

namespace {

namespace fs = std::filesystem;
using kalvo::Lines;

std::string Entry(const std::string& name) {
  std::string line = name;
  line.resize(13, ' ');
  return line + "     100  06-12-94  A file";
}

/// What a run can change of one name in the board: its bytes, its times
/// and the file behind the name (a rename puts another one there).
struct Seen {
  bool folder = false;
  std::string bytes;
  long long mtime_ns = 0;
  ino_t inode = 0;
  bool operator==(const Seen&) const = default;
};

using Snapshot = std::map<std::string, Seen>;

Snapshot Take(const std::string& root) {
  Snapshot snapshot;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0) continue;
    Seen seen;
    seen.folder = S_ISDIR(st.st_mode);
    seen.mtime_ns = st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec;
    seen.inode = st.st_ino;
    if (!seen.folder) {
      std::ifstream in(entry.path(), std::ios::binary);
      seen.bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    snapshot[fs::relative(entry.path(), root).string()] = seen;
  }
  return snapshot;
}

/// The files (not folders) that are new, gone or changed from `before`.
std::set<std::string> Changed(const Snapshot& before, const Snapshot& after) {
  std::set<std::string> changed;
  for (const auto& [name, seen] : after) {
    auto old = before.find(name);
    if (!seen.folder && (old == before.end() || !(old->second == seen))) changed.insert(name);
  }
  for (const auto& [name, seen] : before) {
    if (!seen.folder && after.count(name) == 0) changed.insert(name);
  }
  return changed;
}

/// The board files a dry run's lines name, relative to `root`: the Linux
/// path of each ("PROGRAM: would VERB ... (Linux path PATH)"), and for a
/// rename the new name beside it (" to NAME" after the path).
std::set<std::string> Named(const std::string& output, const std::string& root) {
  static const std::set<std::string> kVerbs = {"create", "replace", "rewrite", "rename", "delete"};
  std::set<std::string> named;
  std::istringstream lines(output);
  for (std::string text; std::getline(lines, text);) {
    const std::size_t would = text.find(": would ");
    if (would == std::string::npos) continue;
    const std::size_t verb_at = would + 8;
    const std::string verb = text.substr(verb_at, text.find(' ', verb_at) - verb_at);
    const std::size_t path_at = text.find(" (Linux path ", verb_at);
    if (kVerbs.count(verb) == 0 || path_at == std::string::npos) continue;
    const std::size_t path_start = path_at + 13;
    const std::size_t path_end = text.find(')', path_start);
    if (path_end == std::string::npos) continue;
    const fs::path linux_path =
        fs::path(text.substr(path_start, path_end - path_start)).lexically_relative(root);
    named.insert(linux_path.string());
    if (verb == "rename" && text.compare(path_end + 1, 4, " to ") == 0) {
      std::string to = text.substr(path_end + 5);
      to = to.substr(to.find_last_of("\\:") + 1);
      named.insert((linux_path.parent_path() / to).string());
    }
  }
  return named;
}

enum class DirState {
  kChanged,
  kUnchanged,
  kMissing,
  kLocked,
  kFolderMissing,  // the DIR file's folder is not there: bypassed (76)
  kBadName,        // a DIR file name DOS cannot hold: bypassed (64)
};

/// The DIR file path of the directory's record.
std::string DirPath(DirState state) {
  switch (state) {
    case DirState::kFolderMissing:
      return "C:\\PCB\\GONE\\DIR1";
    case DirState::kBadName:
      return "C:\\PCB\\MAIN\\DIR<1";
    default:
      return "C:\\PCB\\MAIN\\DIR1";
  }
}

struct Row {
  const char* name;
  const char* program;
  DirState state;
  /// The answers, piped.
  const char* input;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// kvinclud: the space of its opening screen and conference 0.
constexpr const char* kInserterAnswers = " 0\r";
// klvupd3: Y to the overview; step 1 Y and a key for its prompt; step 2 Y
// and a key; step 3 Y, kvinclud's answers and a key; step 4 Y and a key.
constexpr const char* kUpgradeAnswers = "YYxYxY 0\rxYx";

class DryRunTest : public ::testing::TestWithParam<Row> {
 protected:
  /// A board with one directory in conference 0, whose DIR file is in
  /// `state`; beside it the version-2 files klvupd3 converts and renames
  /// (conference 12 is not chosen in kvinclud, in either form of its
  /// name).
  void MakeBoard(DirState state) {
    board_.Put("DRIVES.CFG", "C:=" + board_.path() + "\r\n");
    board_.Put("CONF0000.CFG", Lines({"My BBS", "C:\\PCB\\MENU0,C:\\PCB\\HDR\\",
                                      "1," + DirPath(state) + ",000000000000,0,0,Main uploads"}));
    board_.MakeFolder("PCB/MAIN");
    const std::string filespec = "%C:\\PCB\\HDR\\KLV0000.001";
    switch (state) {
      case DirState::kChanged:
      case DirState::kLocked:
        board_.Put("PCB/MAIN/DIR1", Lines({"Old title", "", Entry("A.ZIP")}));
        break;
      case DirState::kUnchanged:
        board_.Put("PCB/MAIN/DIR1", Lines({filespec, Entry("A.ZIP")}));
        // The backup of an earlier run, which the run replaces.
        board_.Put("PCB/MAIN/DBKP0000.001", Lines({"Older", Entry("A.ZIP")}));
        break;
      case DirState::kMissing:
      case DirState::kFolderMissing:
      case DirState::kBadName:
        break;
    }
    board_.Put("CONF012.CFG",
               Lines({"My BBS", "C:\\PCB\\MENU12,C:\\PCB\\HDR\\", "1,C:\\PCB\\GAMES\\DIR1,Games"}));
    board_.Put("PCB/HDR/KLV012.001", "header");
    board_.Put("HEADS.BAT", Lines({"@echo off", "kalvo20 conf012.cfg"}));
    board_.Put("CONF012.COL", "colours 12");
    // A second earlier: a file the run writes anew shows a time of its own.
    for (const auto& entry : fs::recursive_directory_iterator(board_.path()))
      fs::last_write_time(entry.path(),
                          fs::last_write_time(entry.path()) - std::chrono::seconds(5));
  }

  kalvo::ProgramEnd Run(const Row& row, bool dry_run) {
    std::vector<std::string> command = {kalvo::SuiteProgram(row.program)};
    if (dry_run) command.push_back("--dry-run");
    return kalvo::RunProgram(
        kalvo::ProgramStart(command).In(board_.path()).PipedInput(row.input).ErrorsApart());
  }

  kalvo::TempFolder board_;
};

TEST_P(DryRunTest, ChangesNothingAndNamesWhatTheRunChanges) {
  const Row& row = GetParam();
  MakeBoard(row.state);
  std::unique_ptr<kalvo::OtherProgramLock> node;
  if (row.state == DirState::kLocked) {
    // A BBS node reading the DIR file: a shared lock, which the run's
    // exclusive look at the file meets.
    node = std::make_unique<kalvo::OtherProgramLock>(board_ / "PCB/MAIN/DIR1",
                                                     kalvo::OtherProgramLock::Kind::kFcntlRead);
    ASSERT_TRUE(node->held());
  }

  const Snapshot before = Take(board_.path());
  const kalvo::ProgramEnd dry = Run(row, true);
  ASSERT_TRUE(dry.ExitedByItself()) << dry.why_not;
  EXPECT_EQ(Take(board_.path()), before) << "the dry run changed the board:\n" << dry.output;

  const kalvo::ProgramEnd real = Run(row, false);
  ASSERT_TRUE(real.ExitedByItself()) << real.why_not;
  EXPECT_EQ(dry.status, real.status) << dry.output << dry.errors << real.output << real.errors;
  EXPECT_EQ(Named(dry.output, board_.path()), Changed(before, Take(board_.path())))
      << dry.output << real.output;

  // Nothing but its lines on standard output, the count line last; a
  // failure is explained on standard error as the real run explains it.
  const std::string program = row.program;
  const std::string last_line =
      dry.output.substr(dry.output.rfind('\n', dry.output.size() - 2) + 1);
  EXPECT_TRUE(last_line.starts_with(program + ": dry run: ")) << dry.output;
  std::istringstream lines(dry.output);
  for (std::string text; std::getline(lines, text);) {
    EXPECT_TRUE(text.find(": would ") != std::string::npos ||
                text.find(": dry run: ") != std::string::npos)
        << text;
  }
  EXPECT_EQ(dry.errors, real.errors);
  // The failures the real run meets are met and explained alike.
  const char* const kExplained[] = {
      "", "", "", "locked by another process", "does not exist", "not a valid DOS file name"};
  EXPECT_NE(dry.errors.find(kExplained[static_cast<int>(row.state)]), std::string::npos)
      << dry.errors;
}

INSTANTIATE_TEST_SUITE_P(
    ProgramAndBoard, DryRunTest,
    ::testing::Values(
        Row{"InserterChanged", "kvinclud", DirState::kChanged, kInserterAnswers},
        Row{"InserterUnchanged", "kvinclud", DirState::kUnchanged, kInserterAnswers},
        Row{"InserterMissing", "kvinclud", DirState::kMissing, kInserterAnswers},
        Row{"InserterLocked", "kvinclud", DirState::kLocked, kInserterAnswers},
        Row{"InserterFolderMissing", "kvinclud", DirState::kFolderMissing, kInserterAnswers},
        Row{"InserterBadName", "kvinclud", DirState::kBadName, kInserterAnswers},
        Row{"UpgradeChanged", "klvupd3", DirState::kChanged, kUpgradeAnswers},
        Row{"UpgradeUnchanged", "klvupd3", DirState::kUnchanged, kUpgradeAnswers},
        Row{"UpgradeMissing", "klvupd3", DirState::kMissing, kUpgradeAnswers},
        Row{"UpgradeLocked", "klvupd3", DirState::kLocked, kUpgradeAnswers},
        Row{"UpgradeFolderMissing", "klvupd3", DirState::kFolderMissing, kUpgradeAnswers},
        Row{"UpgradeBadName", "klvupd3", DirState::kBadName, kUpgradeAnswers}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
