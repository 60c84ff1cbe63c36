// Every writer with a symbolic link planted at a name it creates or
// replaces, as another user of a shared board (a door program, a second
// sysop) may plant one for a nightly run as root to write through.
//
// A name the writer creates (a temporary name, a work file, a backup, a
// new list, a first-time file) holding a link, to an existing file outside
// the board or to a path outside where nothing is: the link goes, nothing
// outside is touched or created, and the run ends with the files and the
// status of a run on the same board without the link.
//
// A name the writer replaces holding a link: to a file inside the board,
// the file gets the new contents and the link stays; to a file outside,
// the file is refused as access denied (DOS error 75), untouched, the run
// ends with status 1, and its messages name the link and its target.
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keyboard/keys.h"
#include "robustness/board_files.h"
#include "support/temp_folder.h"

namespace kalvo::robustness {
namespace {

namespace fs = std::filesystem;

// The mark of rows that fail while the file layer follows the links it
// finds at the names it writes: none now.
constexpr const char* kWritesThroughLinks = nullptr;

struct Writer {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  /// Runs that make the board ready for the writer, each given `input`.
  std::vector<std::vector<std::string>> before = {};
  /// Files the writer needs that the example board lacks, and files of
  /// the example board it must not find.
  std::vector<std::pair<std::string, std::string>> files = {};
  std::vector<std::string> remove = {};
};

const Writer kGenerator = {"kalvo30", {"kalvo30", "CONF0012.CFG/B"}, ""};
// In test mode the new menu stays under its temporary name.
const Writer kGeneratorTestMode = {"kalvo30T", {"kalvo30", "CONF0012.CFG/T"}, ""};
const Writer kInserter = {"kvinclud", {"kvinclud"}, " 9999\r"};
// The list copies the header files the generator writes.
const Writer kList = {"klvlist",
                      {"klvlist", "KLVLIST.CFG"},
                      "",
                      {{"kalvo30", "CONF0000.CFG"}, {"kalvo30", "CONF0012.CFG"}}};
// Every conference, both configuration files replaced, HEADS.BAT with /B,
// after a run that left a HEADS.BAT and a CFG.LST to replace.
const Writer kConfig = {"kvconfig",
                        {"kvconfig"},
                        "9999\rKalvo Example BBS\r\rC:\\PCB\\HEADS\rY\rYYY\r\rB\r\r",
                        {{"kvconfig"}}};
// The colours saved over conference 12's file, and as the default ones.
const Writer kColours = {"kvcolors12", {"kvcolors"}, keys::kF10 + "12\rY\x1bY"};
const Writer kDefaultColours = {"kvcolorsDefault", {"kvcolors"}, keys::kF10 + "9999Y\x1bY"};
// Every step but the inserter's on a board of version 2.
const Writer kUpgrade = {"klvupd3",
                         {"klvupd3"},
                         "YYxYxNYx",
                         {},
                         {{"CONF012.CFG",
                           "Kalvo Example BBS\r\nC:\\PCB\\GEN\\DIR0012,C:\\PCB\\HEADS\\\r\n"
                           "1,C:\\PCB\\GAMES\\DIR1,Action\r\n2,C:\\PCB\\GAMES\\DIR2,Adventure\r\n"},
                          {"HEADS.BAT", "@echo off\r\nkalvo20 conf012.cfg/b\r\n"},
                          {"CONF005.COL", "BOXTOP=@X1F\r\n"}},
                         {"CONF0000.CFG", "CONF0012.CFG", "CONF0012.COL"}};

enum class Link {
  kNewToOutsideFile,  ///< at a name the writer creates, to an existing outside file
  kNewDangling,       ///< at a name the writer creates, to an outside path of nothing
  kReplacedInside,    ///< at a name the writer replaces, to a file in the board
  kReplacedOutside,   ///< at a name the writer replaces, to a file outside
  /// at a name the writer replaces, where nothing is yet, to an outside
  /// path of nothing: refused as a link outside is, nothing created there
  kFirstTimeDangling,
};

struct Case {
  const Writer* writer;
  /// The name of the link, relative to the board.
  std::string planted;
  Link link;
  const char* known;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  const char* const known = kWritesThroughLinks;
  auto created = [&](const Writer& writer, std::vector<std::string> names,
                     const char* mark = kWritesThroughLinks) {
    for (const std::string& name : names) {
      cases.push_back({&writer, name, Link::kNewToOutsideFile, mark});
      cases.push_back({&writer, name, Link::kNewDangling, mark});
    }
  };
  auto replaced = [&](const Writer& writer, std::vector<std::string> names) {
    for (const std::string& name : names) {
      cases.push_back({&writer, name, Link::kReplacedInside, nullptr});
      cases.push_back({&writer, name, Link::kReplacedOutside, known});
    }
  };
  // A name replaced when it exists is created when nothing is there: a
  // dangling link there that leads out of the board is refused.
  auto first_time = [&](const Writer& writer, std::vector<std::string> names) {
    for (const std::string& name : names)
      cases.push_back({&writer, name, Link::kFirstTimeDangling, known});
  };
  created(kGenerator, {"NEWCFG", "PCB/GEN/DIR0012.NEW", "PCB/HEADS/KLVT0012.001", "DBKT0012.001",
                       "DBKP0012.001"});
  replaced(kGenerator, {"CONF0012.CFG", "PCB/HEADS/KLV0012.001", "PCB/GEN/DIR0012"});
  first_time(kGenerator, {"PCB/HEADS/KLV0012.001"});
  created(kGeneratorTestMode, {"PCB/GEN/DIR0012.NEW"});
  created(kInserter, {"KALVO.$$$", "PCB/GAMES/DNEW0012.002", "PCB/GAMES/DBKP0012.002"});
  // The backup's second name: an older file there is removed first.
  created(kInserter, {"PCB/GAMES/DBKT0012.002"}, nullptr);
  replaced(kInserter, {"PCB/GAMES/DIR2"});
  first_time(kInserter, {"PCB/MAIN/DIR3"});
  created(kList, {"PCB/GEN/ALLFILES.TXT.NEW"});
  replaced(kList, {"PCB/GEN/ALLFILES.TXT"});
  first_time(kList, {"PCB/GEN/ALLFILES.TXT"});
  created(kConfig, {"CONF0012.$$$", "CFG.$$$", "CFG.LST", "HEADS.$$$"});
  replaced(kConfig, {"CONF0012.CFG", "HEADS.BAT"});
  created(kColours, {"CONF0012.$$$"});
  replaced(kColours, {"CONF0012.COL"});
  created(kDefaultColours, {"KALVO.$$$"});
  replaced(kDefaultColours, {"KALVO.COL"});
  created(kUpgrade, {"CONF0012.$$$", "HEADS.NEW"});
  // The new configuration file replaces one of that name, as the board's
  // own file.
  replaced(kUpgrade, {"CONF0012.CFG", "HEADS.BAT"});
  return cases;
}

std::string CaseName(const Case& c) {
  static const char* const kLinkNames[] = {"NewToOutsideFile", "NewDangling", "ReplacedInside",
                                           "ReplacedOutside", "FirstTimeDangling"};
  std::string name = std::string(c.writer->name) + "_" + c.planted + "_";
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name + kLinkNames[static_cast<int>(c.link)];
}

void PrintTo(const Case& c, std::ostream* out) { *out << CaseName(c); }

// One time for every file of every copy of a board: the directory stamps
// the generator writes come from the DIR files' times. The outside file's
// time lies further back, so that any write shows.
constexpr std::time_t kBoardTime = 1767348000;
constexpr std::time_t kOutsideTime = 978307200;

void SetTime(const std::string& path, std::time_t when) {
  const timespec times[2] = {{when, 0}, {when, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// A copy of `ready` (the example board as the writer finds it) at `board`,
// without the file at `removed` when that is not empty.
void CopyBoard(const std::string& ready, const std::string& board, const std::string& removed) {
  fs::copy(ready, board, fs::copy_options::recursive);
  std::ofstream(board + "/DRIVES.CFG", std::ios::binary) << "C:=" << board << "\r\n";
  if (!removed.empty()) fs::remove(board + "/" + removed);
  for (const auto& entry : fs::recursive_directory_iterator(board))
    SetTime(entry.path().string(), kBoardTime);
}

// What a check needs of a file to tell that nothing touched it: its kind
// and rights, time, inode and bytes, in one text.
std::string StateOf(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return "missing";
  const std::string bytes = ReadWholeFile(path);
  std::ostringstream state;
  state << "mode " << std::oct << st.st_mode << std::dec << ", mtime " << st.st_mtime << ", inode "
        << st.st_ino << ", " << bytes.size() << " bytes, hash " << std::hash<std::string>()(bytes)
        << ": " << bytes.substr(0, 40);
  return state.str();
}

// Every name under `folder`, links and folders too, with what it is.
std::map<std::string, std::string> Listing(const std::string& folder) {
  std::map<std::string, std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names[entry.path().lexically_relative(folder).string()] = StateOf(entry.path().string());
  return names;
}

// The paths where `a` and `b` differ, for a message.
std::string Differences(const std::map<std::string, std::string>& a,
                        const std::map<std::string, std::string>& b) {
  std::set<std::string> paths;
  for (const auto& [path, bytes] : a) {
    auto other = b.find(path);
    if (other == b.end() || other->second != bytes) paths.insert(path);
  }
  for (const auto& [path, bytes] : b) {
    if (!a.contains(path)) paths.insert(path);
  }
  std::string text;
  for (const std::string& path : paths) text += " " + path;
  return text;
}

// The files of a board to compare with another's: DRIVES.CFG names the
// board's own folder.
std::map<std::string, std::string> Files(const std::string& board) {
  std::map<std::string, std::string> files = BoardFiles(board);
  files.erase("DRIVES.CFG");
  return files;
}

class PlantedLinksTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlantedLinksTest, NothingOutsideTheBoardIsWritten) {
  const Case& c = GetParam();
  const Writer& writer = *c.writer;
  TempFolder work;
  const std::string base = fs::canonical(work.path()).string();
  const bool new_name = c.link == Link::kNewToOutsideFile || c.link == Link::kNewDangling ||
                        c.link == Link::kFirstTimeDangling;

  const std::string ready = base + "/ready";
  CopyExampleBoard(ready);
  for (const auto& [path, bytes] : writer.files)
    std::ofstream(ready + "/" + path, std::ios::binary) << bytes;
  for (const std::string& path : writer.remove) fs::remove(ready + "/" + path);
  for (const std::vector<std::string>& args : writer.before)
    ASSERT_EQ(RunProgram(ready, args, writer.input).status, 0) << args[0];
  // What the planted name held before: a replaced file's link leads to it.
  const std::string old_bytes = fs::exists(ready + "/" + c.planted)
                                    ? ReadWholeFile(ready + "/" + c.planted)
                                    : std::string("old contents\r\n");

  // The runs without the link, on the same board; the second only when
  // the first one's minute has passed in between.
  int reference_count = 0;
  int reference_status = -1;
  auto reference = [&] {
    const std::string board = base + "/reference" + std::to_string(++reference_count);
    CopyBoard(ready, board, new_name ? c.planted : "");
    ProgramRun run = RunProgram(board, writer.args, writer.input);
    reference_status = run.status;
    return Files(board);
  };
  std::map<std::string, std::string> expected = reference();

  const std::string board = base + "/board";
  CopyBoard(ready, board, new_name ? c.planted : "");
  const std::string link = board + "/" + c.planted;
  const std::string outside = base + "/outside";
  const std::string inside = board + "/PCB/SHARED/" + fs::path(c.planted).filename().string();
  fs::create_directories(outside);
  std::string target = outside + "/TARGET";
  std::ofstream(target, std::ios::binary) << (new_name ? "outside file\r\n" : old_bytes);
  ::chmod(target.c_str(), 0600);
  SetTime(target, kOutsideTime);
  if (c.link == Link::kNewDangling || c.link == Link::kFirstTimeDangling)
    target = outside + "/NOTHING";
  if (c.link == Link::kReplacedInside) {
    fs::create_directories(fs::path(inside).parent_path());
    std::ofstream(inside, std::ios::binary) << old_bytes;
    SetTime(inside, kBoardTime);
    target = inside;
  }
  fs::remove(link);
  fs::create_symlink(target, link);
  const std::map<std::string, std::string> outside_before = Listing(outside);
  ProgramRun run = RunProgram(board, writer.args, writer.input);
  ASSERT_TRUE(run.ExitedByItself()) << run.output;

  auto check = [&] {
    EXPECT_EQ(Listing(outside), outside_before) << "a file outside the board was written";
    std::map<std::string, std::string> files = Files(board);
    switch (c.link) {
      case Link::kNewToOutsideFile:
      case Link::kNewDangling:
        for (const auto& entry : fs::recursive_directory_iterator(board))
          EXPECT_FALSE(entry.is_symlink()) << entry.path() << " is a link";
        break;
      case Link::kReplacedInside:
        // The contents read through the link are compared below.
        EXPECT_TRUE(fs::is_symlink(link) && fs::read_symlink(link) == inside)
            << "the link was replaced";
        files.erase(fs::path(inside).lexically_relative(board).string());
        break;
      case Link::kReplacedOutside:
      case Link::kFirstTimeDangling:
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_TRUE(fs::is_symlink(link)) << "the link was removed";
        EXPECT_NE(run.output.find(link), std::string::npos) << "the link not named\n" << run.output;
        EXPECT_NE(run.output.find(target), std::string::npos) << "its target not named\n"
                                                              << run.output;
        return;
    }
    if (files != expected) expected = reference();
    EXPECT_EQ(run.status, reference_status) << run.output;
    EXPECT_TRUE(files == expected)
        << "differs from a run without the link:" << Differences(files, expected) << "\n"
        << run.output;
  };
  if (c.known == nullptr) return check();
  // A known fault: the check is expected to fail until its fix lands.
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    check();
  }
  if (results.size() == 0) FAIL() << "known fault fixed, remove its mark: " << c.known;
  GTEST_SKIP() << "known fault: " << c.known;
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, PlantedLinksTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
}  // namespace kalvo::robustness
