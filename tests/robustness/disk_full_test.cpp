// Every writer on a small disk that fills during its run, at several
// amounts of room left: a run that ends with status 0 wrote all it should;
// one that does not says so, ends with a status other than 0, and leaves
// every file with its old or its new contents.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/keyboard/keys.h"
#include "robustness/board_files.h"
#include "robustness/known_faults.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

namespace kalvo::robustness {
namespace {

struct Writer {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  /// Runs that make the board ready for the writer (the list copies the
  /// header files the generator writes), each given `before_input`.
  std::vector<std::vector<std::string>> before = {};
  std::string before_input = "";
  /// Files the writer needs that the example board lacks.
  std::vector<std::pair<std::string, std::string>> files = {};
};

/// kvconfig: every conference, both configuration files replaced, HEADS.BAT
/// with /B (after a run that left a HEADS.BAT and a CFG.LST to lose).
const std::string kConfigKeys = "9999\rKalvo Example BBS\r\rC:\\PCB\\HEADS\rY\rYYY\r\rB\r\r";
/// kvcolors: the colours saved over conference 12's file.
const std::string kColourKeys = keys::kF10 + "12\rY\x1bY";

const Writer kWriters[] = {
    {"kalvo30", {"kalvo30", "CONF0012.CFG/B"}, ""},
    {"kvinclud", {"kvinclud"}, " 9999\r"},
    {"klvlist",
     {"klvlist", "KLVLIST.CFG"},
     "",
     {{"kalvo30", "CONF0000.CFG"}, {"kalvo30", "CONF0012.CFG"}}},
    {"kvconfig", {"kvconfig"}, kConfigKeys, {{"kvconfig"}}, kConfigKeys},
    {"kvcolors", {"kvcolors"}, kColourKeys},
    // klvupd3: every step but the inserter's on a board of version 2.
    {"klvupd3",
     {"klvupd3"},
     "YYxYxNYx",
     {},
     "",
     {{"CONF012.CFG",
       "Kalvo Example BBS\r\nC:\\PCB\\GEN\\DIR0012,C:\\PCB\\HEADS\\\r\n"
       "1,C:\\PCB\\GAMES\\DIR1,Action\r\n2,C:\\PCB\\GAMES\\DIR2,Adventure\r\n"},
      {"CONF000.CFG",
       "Kalvo Example BBS\r\nC:\\PCB\\GEN\\DIR0000,C:\\PCB\\HEADS\\\r\n"
       "1,C:\\PCB\\MAIN\\DIR1,New Uploads\r\n"},
      {"HEADS.BAT", "@echo off\r\nkalvo20 conf000.cfg/b\r\nkalvo20 conf012.cfg/b\r\n"},
      {"CONF005.COL", "BOXTOP=@X1F\r\n"}}},
};

// A copy of the example board as `writer` finds it.
void PrepareBoard(const std::string& board, const Writer& writer) {
  CopyExampleBoard(board);
  for (const auto& [path, bytes] : writer.files)
    std::ofstream(board + "/" + path, std::ios::binary) << bytes;
  for (const std::vector<std::string>& args : writer.before)
    ASSERT_EQ(RunProgram(board, args, writer.before_input).status, 0) << args[0];
}

// Bytes left free on the disk when the program starts.
const std::size_t kRoomLeft[] = {0, 4096, 16384, 65536};

// Fills the disk of `folder` up to `room` bytes.
void FillDisk(const std::string& folder, std::size_t room) {
  struct statvfs disk;
  ASSERT_EQ(::statvfs(folder.c_str(), &disk), 0);
  const std::uint64_t free = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
  std::ofstream filler(folder + "/FILLER", std::ios::binary);
  std::string block(4096, 'f');
  for (std::uint64_t written = 0; written + block.size() + room <= free; written += block.size())
    filler.write(block.data(), static_cast<std::streamsize>(block.size()));
}

class DiskFullTest : public ::testing::TestWithParam<std::tuple<int, std::size_t>> {};

TEST_P(DiskFullTest, NothingIsLostAndTheFailureIsReported) {
  const Writer& writer = kWriters[std::get<0>(GetParam())];
  const std::size_t room = std::get<1>(GetParam());
  TempFolder work;
  SmallDisk disk(work / "disk", "2m");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small disk needs root";

  // The new contents: a complete run on a disk with room to spare, before
  // and after the run under test (the files carry the minute they were
  // written in).
  std::vector<std::map<std::string, std::string>> complete;
  auto complete_run = [&](const std::string& name) {
    const std::string board = work / name;
    PrepareBoard(board, writer);
    ASSERT_EQ(RunProgram(board, writer.args, writer.input).status, 0);
    complete.push_back(BoardFiles(board));
  };
  complete_run("reference1");

  const std::string board = disk.path() + "/board";
  PrepareBoard(board, writer);
  const std::map<std::string, std::string> old_files = BoardFiles(board);
  FillDisk(disk.path(), room);
  ProgramRun run = RunProgram(board, writer.args, writer.input);
  std::filesystem::remove(disk.path() + "/FILLER");
  complete_run("reference2");
  ASSERT_TRUE(run.ExitedByItself()) << run.output;
  EXPECT_TRUE(run.status == 0 || !run.output.empty()) << "a failed run without a message";
  const std::map<std::string, std::string> after = BoardFiles(board);

  std::set<std::string> paths;
  for (const auto& [path, bytes] : old_files) paths.insert(path);
  for (const auto& [path, bytes] : after) paths.insert(path);
  std::vector<std::string> known;
  for (const std::string& path : paths) {
    if (path == "DRIVES.CFG") continue;
    auto now = after.find(path);
    bool is_new = false;
    for (const auto& state : complete) {
      auto it = state.find(path);
      bool absent_in_state = it == state.end();
      if (now == after.end() ? absent_in_state : !absent_in_state && it->second == now->second)
        is_new = true;
    }
    auto old = old_files.find(path);
    bool is_old = now == after.end() ? old == old_files.end()
                                     : old != old_files.end() && old->second == now->second;
    if (is_new) continue;
    // A file no complete run keeps: a temporary file of a failed run.
    bool temporary = now != after.end() && old == old_files.end();
    for (const auto& state : complete) temporary = temporary && !state.contains(path);
    if (temporary) continue;
    // A run that failed may leave a file as it was; one that ended with
    // status 0 must have written it.
    if (is_old && run.status != 0) continue;
    std::string_view reason = KnownFaultReason(writer.name, path);
    if (reason.empty() && run.status == 0) reason = KnownFaultReason(writer.name, "exit status");
    if (!reason.empty()) {
      known.emplace_back(reason);
      continue;
    }
    ADD_FAILURE() << path
                  << (now == after.end() ? " missing"
                                         : " neither old nor new: " +
                                               std::to_string(now->second.size()) + " bytes")
                  << " after a run with status " << run.status << "\n"
                  << run.output;
  }
  if (room == 0) {
    if (run.status == 0 && !KnownFaultReason(writer.name, "exit status").empty()) {
      known.emplace_back(KnownFaultReason(writer.name, "exit status"));
    } else {
      EXPECT_NE(run.status, 0) << "a run on a full disk ended as if all went well\n" << run.output;
    }
  }
  if (!known.empty() && !HasFailure()) GTEST_SKIP() << "known fault: " << known.front();
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, DiskFullTest,
                         ::testing::Combine(::testing::Range(0,
                                                             static_cast<int>(std::size(kWriters))),
                                            ::testing::ValuesIn(kRoomLeft)),
                         [](const auto& info) {
                           return std::string(kWriters[std::get<0>(info.param)].name) + "_room" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace kalvo::robustness
