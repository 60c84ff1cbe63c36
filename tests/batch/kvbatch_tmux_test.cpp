// kvbatch in a real terminal, as a sysop runs HEADS.BAT by hand: a tmux
// session of the test's own, driven by its keys. kalvo30 reads Ctrl-C and
// Esc as keys in raw mode, so kvbatch gets no signal from them and must
// tell the stop by the generator's status; PAUSE waits for a key.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "fake_programs.h"
#include "support/other_program_lock.h"
#include "support/program_run.h"
#include "support/temp_folder.h"
#include "support/text_lines.h"

namespace kalvo {
namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool HaveTmux() { return RunProgram(ProgramStart({"tmux", "-V"})).status == 0; }

/// A tmux server of its own (its socket in the test's folder, no user
/// configuration) with one 80 x 25 window running `command`; the server
/// goes with the object.
class TmuxSession {
 public:
  TmuxSession(const std::string& socket, const std::string& command) : socket_(socket) {
    started_ = Tmux({"new-session", "-d", "-x", "80", "-y", "25", "-s", "kv", command}).status == 0;
  }
  ~TmuxSession() { Tmux({"kill-server"}); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }
  void SendKeys(const std::string& keys) { Tmux({"send-keys", "-t", "kv", keys}); }

  /// The window's text as it shows now.
  std::string Screen() const {
    ProgramStart capture({"tmux", "-S", socket_, "capture-pane", "-p", "-t", "kv"});
    return RunProgram(capture.ErrorsApart()).output;
  }

  /// Waits up to 30 seconds for `done`; a hang fails the test instead of
  /// blocking it.
  template <typename Done>
  bool WaitUntil(Done done) const {
    for (int i = 0; i < 300; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
  }
  bool WaitForText(const std::string& text) const {
    return WaitUntil([&] { return Screen().find(text) != std::string::npos; });
  }

 private:
  ProgramEnd Tmux(const std::vector<std::string>& args) const {
    std::vector<std::string> command = {"tmux", "-S", socket_, "-f", "/dev/null"};
    command.insert(command.end(), args.begin(), args.end());
    return RunProgram(ProgramStart(command));
  }

  std::string socket_;
  bool started_ = false;
};

TEST(KvbatchTmuxTest, AStopInAProgramOrAtPauseStopsTheBatch) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed; the terminal run is not tested";
  struct Case {
    std::string name;
    std::string line;     // the line before KLVLIST
    std::string waiting;  // what the screen shows while it waits
    std::string keys;     // tmux send-keys names
    int status;
  };
  for (const Case& c : {
           // The generator waits for a DIR file another program holds.
           Case{"Ctrl-C in kalvo30", "KALVO30 CONF0012.CFG/F", "Waiting for File", "C-c", 130},
           Case{"Esc in kalvo30", "KALVO30 CONF0012.CFG/F", "Waiting for File", "Escape", 130},
           Case{"a key at PAUSE", "PAUSE", "Press any key to continue", "x", 0},
           Case{"Ctrl-C at PAUSE", "PAUSE", "Press any key to continue", "C-c", 130},
       }) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    FakePrograms fakes(folder);
    // kvbatch starts the programs beside it: the real generator and a
    // stand-in for klvlist that notes whether it ran.
    fs::copy_file(KVBATCH_PATH, folder / "bin/kvbatch");
    fs::create_symlink(std::string(KALVO_BIN_DIR) + "/kalvo30", folder / "bin/kalvo30");
    fakes.Install("klvlist", 0);
    const std::string board = folder.MakeFolder("board");
    fs::copy(KALVO_EXAMPLE_BOARD, board, fs::copy_options::recursive);
    folder.Put("board/DRIVES.CFG", "C:=" + board + "\r\n");
    folder.Put("board/HEADS.BAT", Lines({"@ECHO OFF", c.line, "KLVLIST KLVLIST.CFG"}));
    OtherProgramLock node(board + "/PCB/GAMES/DIR2", OtherProgramLock::Kind::kFlockExclusive);
    ASSERT_TRUE(node.held());

    TmuxSession tmux(folder / "tmux.sock", "cd " + Quote(board) + " && TERM=xterm " +
                                               Quote(folder / "bin/kvbatch") +
                                               " HEADS.BAT; echo $? >" +
                                               Quote(folder / "status.txt") + "; exec sleep 600");
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.WaitForText(c.waiting)) << tmux.Screen();
    EXPECT_EQ(fakes.log(), "<missing>");  // nothing after the line runs while it waits
    tmux.SendKeys(c.keys);
    ASSERT_TRUE(tmux.WaitUntil([&] { return folder.Exists("status.txt"); })) << tmux.Screen();
    EXPECT_EQ(folder.Get("status.txt"), std::to_string(c.status) + "\n") << tmux.Screen();
    if (c.status == 0) {
      EXPECT_EQ(fakes.log(), "klvlist 1 " + fakes.Real("board") + "\n[KLVLIST.CFG]\n");
    } else {
      EXPECT_EQ(fakes.log(), "<missing>");
      EXPECT_NE(tmux.Screen().find("stopped after line 2"), std::string::npos) << tmux.Screen();
    }
  }
}

}  // namespace
}  // namespace kalvo
