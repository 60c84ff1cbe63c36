// An answer a dialog refuses. From a pipe the answers after it were meant
// for other questions, so the run stops there, writes nothing and says
// which field, which answer and why; typed at a terminal the dialog asks
// again and the reason is kept for after the run.
#include <filesystem>

#include "autoconfig_fixture.h"

namespace kalvo {
namespace {

class RefusedAnswersTest : public AutoConfigTest {
 protected:
  RefusedAnswersTest() {
    Put("L", DirList({{"C:\\D1", "One"}}));
    PutCnames();
    MakeFolder("PCB/HEADS");
  }
  void PutCnames() const {
    Put("PCB/MAIN/CNAMES", Cnames({{"Main", "C:\\UP", "C:\\M0", "C:\\L"},  //
                                   {"Games", "C:\\UP", "C:\\M12", "C:\\L"}}));
  }
  /// The names in the board folder that a run could have written.
  std::vector<std::string> WrittenNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
      const std::string name = entry.path().filename();
      if (name.starts_with("CONF") || name.starts_with("HEADS.") || name.starts_with("CFG."))
        names.push_back(name);
    }
    return names;
  }
};

TEST_F(RefusedAnswersTest, PipedRunStopsAtTheRefusedAnswerAndWritesNothing) {
  struct Case {
    const char* name;
    std::string keys;
    std::string refusal;  // after "kvconfig: "; the board folder is <root>
    std::function<void()> prepare = [] {};
  };
  // A DRIVES.CFG that maps only C:, as the sysop's.
  auto drives_file = [this] {
    Put("DRIVES.CFG", "C:=" + root_ + "\r\n");
    ASSERT_TRUE(host_->files.LoadDriveConfig());
  };
  const Case cases[] = {
      // The answers after the refused one would have configured every
      // conference with the current folder C:\ as the header path.
      {"unmapped drive", "9999\rKalvo Example BBS\r\rE:\\PCB\\HEADS\rY\rY\r",
       "Dir HEADER PATH: the answer \"E:\\PCB\\HEADS\" was refused: drive E: is not mapped in "
       "<root>/DRIVES.CFG",
       drives_file},
      {"unmapped drive, no DRIVES.CFG", Answers("9999", "D:\\HEADS") + "Y\r",
       "Dir HEADER PATH: the answer \"D:\\HEADS\" was refused: drive D: is not mapped, and no "
       "DRIVES.CFG was found in the current folder <root>"},
      // The first folder missing, not the last.
      {"missing folders", Answers("9999", "c:\\pcb\\old\\heads") + "Y\r",
       "Dir HEADER PATH: the answer \"c:\\pcb\\old\\heads\" was refused: the folder "
       "<root>/PCB/old does not exist"},
      {"file for a folder", Answers("9999", "L") + "Y\r",
       "Dir HEADER PATH: the answer \"L\" was refused: <root>/L is a file, not a folder"},
      {"no conference", ",,\rTest BBS\r\r\rY\r",
       "Conferences to be Configured: the answer \",,\" was refused: it holds no conference "
       "number"},
      {"no BBS name", "0\r\r\r\rY\r",
       "BBS Name: the answer \"\" was refused: a BBS name is required"},
      {"CNAMES in a missing folder", "0\rTest BBS\rC:\\PCB\\MIAN\\CNAMES\r\rY\r",
       "CNames NAME & LOCATION: the answer \"C:\\PCB\\MIAN\\CNAMES\" was refused: the folder "
       "<root>/PCB/MIAN does not exist"},
      {"CNAMES missing", "0\rTest BBS\r\r\rY\r",
       "CNames NAME & LOCATION: the answer \"\" (Enter, for \\PCB\\MAIN\\CNAMES) was refused: the "
       "file <root>/PCB/MAIN/CNAMES does not exist",
       [this] { std::filesystem::remove(Host("PCB/MAIN/CNAMES")); }},
      {"review neither Y nor N", "0\rTest BBS\r\r\rX\rY\r",
       "Proceed with Above Information (Y/N): the answer \"X\" was refused: it holds neither Y "
       "nor N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Host("DRIVES.CFG"));
    PutCnames();
    MoveTo(root_);
    c.prepare();
    EXPECT_EQ(Run(c.keys), 1);
    EXPECT_EQ(WrittenNames(), std::vector<std::string>{});
    std::string refusal = c.refusal;
    if (std::size_t at = refusal.find("<root>"); at != std::string::npos)
      refusal.replace(at, 6, root_);
    EXPECT_EQ(record_.refusals, std::vector<std::string>{refusal + "; the run stopped there"});
    const std::vector<std::string> report = ReportLines(record_);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.back(),
              "kvconfig: no configuration file written; HEADS.BAT not written; stopped: the "
              "answer to " +
                  refusal.substr(0, refusal.find(": the answer")) + " was refused");
  }
}

TEST_F(RefusedAnswersTest, PipedRefusalAfterTheFilesStopsBeforeHeadsBat) {
  struct Case {
    const char* name;
    std::string keys;  // after the offer's question
    std::string refusal;
  };
  const Case cases[] = {
      {"offer", "?\rY\r",
       "Create HEADS.BAT (Y/N): the answer \"?\" was refused: it holds neither Y nor N"},
      {"options", "Y\r\rBX\rB\r",
       "HEADS.BAT OPTIONS SELECTION: the answer \"BX\" was refused: X is not an option (B, M, T, "
       "P or N)"},
      {"P with others", "Y\r\rPB\rB\r",
       "HEADS.BAT OPTIONS SELECTION: the answer \"PB\" was refused: P is given with other "
       "options"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : WrittenNames()) std::filesystem::remove(Host(name));
    MoveTo(root_);
    EXPECT_EQ(Run(Answers("9999") + c.keys), 1);
    // The configuration files were whole before the question; nothing after.
    EXPECT_EQ(WrittenNames().size(), 2u);
    EXPECT_TRUE(Exists("CONF0000.CFG"));
    EXPECT_TRUE(Exists("CONF0001.CFG"));
    EXPECT_EQ(record_.refusals, std::vector<std::string>{c.refusal + "; the run stopped there"});
  }
}

TEST_F(RefusedAnswersTest, AtATerminalTheDialogAsksAgainAndTheReasonIsKept) {
  AtATerminal();
  MoveTo(root_);
  EXPECT_EQ(Run("0\rTest BBS\r\rE:\\PCB\\HEADS\rxC:\\PCB\\HEADS\rY\rN\r"), 0);
  // The key after the message is the one it waits for ("x"); then the
  // dialog asks again and takes the second answer.
  EXPECT_EQ(Get("CONF0000.CFG").rfind(Lines({"Test BBS", "C:\\M0,C:\\PCB\\HEADS\\"}), 0), 0u);
  EXPECT_EQ(record_.refusals,
            std::vector<std::string>{
                "Dir HEADER PATH: the answer \"E:\\PCB\\HEADS\" was refused: drive E: is not "
                "mapped, and no DRIVES.CFG was found in the current folder " +
                root_});
}

}  // namespace
}  // namespace kalvo
