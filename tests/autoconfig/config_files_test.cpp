// The configuration files kvconfig writes, byte for byte, for the
// selections, the CNAMES blocks and the directory list files that decide
// what goes into them.
#include <sys/stat.h>

#include "autoconfig_fixture.h"

namespace kalvo {
namespace {

class ConfigFilesTest : public AutoConfigTest {
 protected:
  /// Conferences 0 to `count` - 1, each with its own menu and a list of
  /// one directory.
  void PutBoard(int count) {
    std::string cnames;
    for (int n = 0; n < count; ++n) {
      const std::string num = std::to_string(n);
      cnames += Cnames({{"Conf " + num, "C:\\UP" + num, "C:\\MENU" + num, "C:\\LIST" + num}});
      Put("LIST" + num, DirList({{"C:\\DIR" + num, "Files " + num}}));
    }
    Put("PCB/MAIN/CNAMES", cnames);
  }
  /// What conference `n` of PutBoard gets.
  static std::string BoardFile(int n) {
    const std::string num = std::to_string(n);
    return Lines({"Test BBS", "C:\\MENU" + num + ",C:\\",
                  "1,C:\\DIR" + num + ",000000000000,0,0,Files " + num,
                  "2,C:\\UP" + num + ",000000000000,0,0,Conf " + num + " UPLOADS"});
  }
};

TEST_F(ConfigFilesTest, SelectionsChooseTheirConferences) {
  struct Case {
    std::string answer;
    std::vector<int> configured;
  };
  const Case cases[] = {
      {"9999", {0, 1, 2, 3}}, {"0", {0}},
      {"0000", {0}},          {"3,1,3,", {1, 3}},  // repeat and trailing comma dropped
      {"2,,3", {0, 2, 3}},                         // the empty item is the main board
      {",2", {0, 2}},         {"0003", {3}},
      {"9999,5", {}},  // not "9999": only conferences 9999 and 5, absent here
  };
  PutBoard(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // A folder of its own per run; the board is drive C:.
    const std::string here = "run" + std::to_string(&c - cases);
    MoveTo(MakeFolder(here));
    EXPECT_EQ(Run(Answers(c.answer, "C:\\") + "N\r"), 0);
    std::vector<int> found;
    for (int n = 0; n < 4; ++n) {
      const std::string name = here + "/CONF000" + std::to_string(n) + ".CFG";
      if (!Exists(name)) continue;
      found.push_back(n);
      EXPECT_EQ(Get(name), BoardFile(n));
    }
    EXPECT_EQ(found, c.configured);
  }
}

TEST_F(ConfigFilesTest, DirectoryListRecordsBecomeRecordLines) {
  std::string list = DirList({
      {"C:\\PCB\\DIR1", "Games, Arcade   "},  // comma kept, blanks after it dropped
      {"   ", "  Indented"},                  // all-blank path: empty; leading blanks kept
      {"C:\\PCB\\DIR3 ", "\xB3 Box \xB3"},    // CP437 bytes as they are
  });
  list += std::string(20, 'p');  // a partial record at the end is not read
  Put("PCB/MAIN/CNAMES", Cnames({{"Main Board", "C:\\PCB\\UP", "C:\\PCB\\MENU", "C:\\PCB\\L"}}));
  Put("PCB/L", list);
  EXPECT_EQ(Run(Answers("0") + "N\r"), 0);
  EXPECT_EQ(Get("CONF0000.CFG"), Lines({
                                     "Test BBS",
                                     "C:\\PCB\\MENU,C:\\",
                                     "1,C:\\PCB\\DIR1,000000000000,0,0,Games, Arcade",
                                     "2,,000000000000,0,0,  Indented",
                                     "3,C:\\PCB\\DIR3,000000000000,0,0,\xB3 Box \xB3",
                                     "4,C:\\PCB\\UP,000000000000,0,0,Main Board UPLOADS",
                                 }));
}

TEST_F(ConfigFilesTest, DirectoryListSizes) {
  const std::string head = Lines({"Test BBS", "C:\\MENU,C:\\"});
  const std::string two =
      DirList({{"C:\\D1", "One"}, {"C:\\D2", "Two"}}) + std::string(8, ' ');  // 200 bytes
  ASSERT_EQ(two.size(), 200u);
  struct Case {
    const char* name;
    std::optional<std::string> list;  // nothing: no such file
    std::string records;
    int status;
  };
  const Case cases[] = {
      {"200 bytes", two,
       Lines({"1,C:\\D1,000000000000,0,0,One", "2,C:\\D2,000000000000,0,0,Two",
              "3,C:\\UP,000000000000,0,0,Main UPLOADS"}),
       0},
      {"empty", std::string(), Lines({"1,C:\\UP,000000000000,0,0,Main UPLOADS"}), 0},
      // The file keeps its two first lines; the error is shown.
      {"missing", std::nullopt, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(Host("LIST").c_str());
    std::remove(Host("CONF0000.CFG").c_str());
    if (c.list) Put("LIST", *c.list);
    Put("PCB/MAIN/CNAMES", Cnames({{"Main", "C:\\UP", "C:\\MENU", "C:\\LIST"}}));
    MoveTo(root_);
    EXPECT_EQ(Run(Answers("0") + "N\r"), c.status);
    EXPECT_EQ(Get("CONF0000.CFG"), head + c.records);
    EXPECT_EQ(Row(23), c.list ? "" : " ** ERR: FILE ( C:\\LIST ) ON OPEN: 53");
    EXPECT_EQ(Text(12, 60, 4), "   1");  // reported created
  }
}

TEST_F(ConfigFilesTest, BlocksWithoutStructureAndDuplicatesOfMainGetNoFile) {
  Put("L", DirList({{"C:\\D1", "One"}}));
  Put("PCB/MAIN/CNAMES", Cnames({
                             {"Main", "C:\\UP", "C:\\MENU0", "C:\\L"},
                             {"Same menu", "C:\\UP", "C:\\MENU0", "C:\\L"},
                             {"No menu", "C:\\UP", "", "C:\\L"},
                             {"No list", "C:\\UP", "C:\\MENU3", ""},
                             {"Menu with a blank", "C:\\UP", "C:\\MENU0 ", "C:\\L"},
                         }));
  EXPECT_EQ(Run(Answers("9999") + "N\r"), 0);
  EXPECT_TRUE(Exists("CONF0000.CFG"));
  EXPECT_FALSE(Exists("CONF0001.CFG"));
  EXPECT_FALSE(Exists("CONF0002.CFG"));
  EXPECT_FALSE(Exists("CONF0003.CFG"));
  // Compared exactly: the trailing blank makes it another menu.
  EXPECT_EQ(Get("CONF0004.CFG"),
            Lines({"Test BBS", "C:\\MENU0 ,C:\\", "1,C:\\D1,000000000000,0,0,One",
                   "2,C:\\UP,000000000000,0,0,Menu with a blank UPLOADS"}));
  EXPECT_EQ(Text(10, 60, 4), "   5");
  EXPECT_EQ(Text(12, 60, 4), "   2");
}

TEST_F(ConfigFilesTest, CnamesBlocksCountedByPosition) {
  // 66 lines: conferences 0 and 1.
  Put("L", "");
  const std::string two = Cnames({{"Main", "C:\\UP", "C:\\M0", "C:\\L"},  //
                                  {"One", "C:\\UP1", "C:\\M1", "C:\\L"}});
  Put("PCB/MAIN/CNAMES", two);
  EXPECT_EQ(Run(Answers("1") + "N\r"), 0);
  EXPECT_EQ(Get("CONF0001.CFG"),
            Lines({"Test BBS", "C:\\M1,C:\\", "1,C:\\UP1,000000000000,0,0,One UPLOADS"}));
  EXPECT_EQ(Text(10, 60, 4), "   2");
}

TEST_F(ConfigFilesTest, ShortLastBlockReadsMissingLinesAsEmpty) {
  Put("L", "");
  const std::string main = Cnames({{"Main", "C:\\UP", "C:\\M0", "C:\\L"}});
  const std::string one = Cnames({{"One", "C:\\UP1", "C:\\M1", "C:\\L"}});
  auto first_lines = [&](int count) {
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) at = one.find('\n', at) + 1;
    return one.substr(0, at);
  };
  struct Case {
    int lines;
    bool created;
  };
  // Up to line 31 the block is whole enough; without line 31 or 30 it has
  // no structure.
  for (const Case c : {Case{31, true}, Case{30, false}, Case{29, false}, Case{1, false}}) {
    SCOPED_TRACE(c.lines);
    std::remove(Host("CONF0000.CFG").c_str());
    std::remove(Host("CONF0001.CFG").c_str());
    Put("PCB/MAIN/CNAMES", main + first_lines(c.lines));
    MoveTo(root_);
    EXPECT_EQ(Run(Answers("9999") + "N\r"), 0);
    EXPECT_EQ(Exists("CONF0001.CFG"), c.created);
    EXPECT_EQ(Text(10, 60, 4), "   2");
    EXPECT_EQ(Row(23), "");
  }
}

TEST_F(ConfigFilesTest, ExistingFileKeptWithNAndReplacedWithY) {
  PutBoard(2);
  const std::string old_file = Lines({"Old BBS", "OLDMENU,C:\\", ";M kept by hand"});
  struct Case {
    std::string key;
    std::string expected;
    std::string disposition;
    std::string created;
  };
  const Case cases[] = {
      {"N", old_file, "Pre-Existed / Bypassed   ", "   1"},
      {"y", BoardFile(1), "File Created.  OK!       ", "   2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Found in any case, and replaced under its own name.
    Put("conf0001.cfg", old_file);
    std::remove(Host("CONF0000.CFG").c_str());
    MoveTo(root_);
    Sighting prompt{7, 41, "CONF0001.CFG  Exists! Overwrite (Y/N)?"};
    Sighting row{7, 41, "CONF0001.CFG  " + c.disposition};
    Watch({&prompt, &row});
    EXPECT_EQ(Run(Answers("9999") + "x" + c.key + "N\r"), 0);
    EXPECT_EQ(Get("conf0001.cfg"), c.expected);
    EXPECT_FALSE(Exists("CONF0001.$$$"));
    EXPECT_EQ(Text(12, 60, 4), c.created);
    ASSERT_TRUE(prompt.first.has_value());
    EXPECT_EQ(prompt.first->At(7, 41).fg, 12);
    ASSERT_TRUE(row.last.has_value());
    EXPECT_EQ(row.last->At(7, 41).fg, c.key == "N" ? 7 : 14);
    // A 35-tone rising sweep before the question, then the tone of the
    // refused "x".
    std::vector<SoundEvent> expected;
    for (int hz = 300; hz <= 2170; hz += 55) expected.push_back({double(hz), 0.15, false});
    expected.push_back({1100, 0.15, false});
    EXPECT_EQ(host_->sound.events, expected);
  }
}

TEST_F(ConfigFilesTest, FileThatCannotBeCreatedStopsTheRun) {
  PutBoard(3);
  // The temporary name is taken by a folder.
  MakeFolder("CONF0001.$$$");
  EXPECT_EQ(Run(Answers("9999") + "N\r"), 1);
  EXPECT_EQ(Get("CONF0000.CFG"), BoardFile(0));
  EXPECT_FALSE(Exists("CONF0001.CFG"));
  EXPECT_FALSE(Exists("CONF0002.CFG"));  // the run stopped
  // The message runs on past column 80 into the next row.
  EXPECT_EQ(Row(23), " NOT CREATED" + std::string(42, ' ') + "DOS FILE ERROR(1)-PGM ABOR");
  EXPECT_EQ(Text(24, 1, 8), "T... 75 ");
  EXPECT_EQ(Text(10, 60, 4), "   1");  // the block that stopped it is not counted
  EXPECT_EQ(Text(12, 60, 4), "   1");
}

}  // namespace
}  // namespace kalvo
