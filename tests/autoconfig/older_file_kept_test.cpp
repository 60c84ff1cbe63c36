// An older configuration file answered Y to the overwrite question stays
// whole when its replacement cannot be made whole: a full disk, a directory
// list file that cannot be read, a run cut short.
#include <fstream>
#include <optional>

#include "autoconfig_fixture.h"
#include "platform/keyboard/keys.h"
#include "support/fault_seam.h"
#include "support/small_disk.h"

namespace kalvo {
namespace {

using OlderFileKeptTest = AutoConfigTest;

const std::string kOldFile = Lines({"Old BBS", "C:\\M0,C:\\", "1,C:\\OLD,000000000000,0,0,Old"});

TEST_F(OlderFileKeptTest, FullDiskStopsTheRun) {
  SmallDisk disk(Host("t"), "64k");
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs; full disk not tested";
  // The board is on drive C:, the current directory on the small disk.
  std::string list;
  for (int i = 0; i < 500; ++i) list += DirList({{"C:\\PCB\\DIR" + std::to_string(i), "Files"}});
  Put("L", list);
  Put("PCB/MAIN/CNAMES", Cnames({{"Main", "C:\\UP", "C:\\M0", "C:\\L"},  //
                                 {"One", "C:\\UP", "C:\\M1", "C:\\L"}}));
  Put("t/CONF0000.CFG", kOldFile);
  // What is left of the disk holds much less than the new file's 20 KB.
  Put("t/FILLER", std::string(48 * 1024, 'f'));
  MoveTo(Host("t"));
  EXPECT_EQ(Run(Answers("9999", "C:\\") + "Y" + "N\r"), 1);
  EXPECT_EQ(Get("t/CONF0000.CFG"), kOldFile);
  EXPECT_FALSE(Exists("t/CONF0000.$$$"));
  EXPECT_FALSE(Exists("t/CONF0001.CFG"));  // the run stopped
  EXPECT_EQ(Row(23), " NOT CREATED" + std::string(42, ' ') + "DOS FILE ERROR(2) -PGM ABO");
  EXPECT_EQ(Text(24, 1, 8), "RT... 61");
  EXPECT_EQ(Text(12, 60, 4), "   0");
}

TEST_F(OlderFileKeptTest, UnreadableDirectoryListStopsTheRun) {
  Put("L", DirList({{"C:\\D1", "One"}, {"C:\\D2", "Two"}}));
  Put("PCB/MAIN/CNAMES", Cnames({{"Main", "C:\\UP", "C:\\M0", "C:\\L"},  //
                                 {"One", "C:\\UP", "C:\\M1", "C:\\L"}}));
  Put("CONF0000.CFG", kOldFile);
  // Reads of the DIR list fail from the overwrite question on.
  testing::FaultPlan fault;
  fault.bad_file = "L";
  std::optional<testing::ScopedFaultPlan> faults;
  Sighting question{6, 41, "CONF0000.CFG  Exists! Overwrite (Y/N)?"};
  on_step_ = [&] {
    if (question.first && !faults) faults.emplace(fault);
  };
  Watch({&question});
  EXPECT_EQ(Run(Answers("9999", "C:\\") + "Y" + "N\r"), 1);
  EXPECT_EQ(Get("CONF0000.CFG"), kOldFile);
  EXPECT_FALSE(Exists("CONF0000.$$$"));
  EXPECT_FALSE(Exists("CONF0001.CFG"));
  EXPECT_EQ(Row(23), " ** ERR: FILE ( C:\\L ) ON READ: 57");
  EXPECT_EQ(Text(10, 60, 4), "   0");
  EXPECT_EQ(Text(12, 60, 4), "   0");
}

TEST_F(OlderFileKeptTest, CtrlCWhileTheNewFileIsWritten) {
  Put("L", DirList({{"C:\\D1", "One"}}));
  Put("PCB/MAIN/CNAMES", Cnames({{"Main", "C:\\UP", "C:\\M0", "C:\\L"}}));
  Put("CONF0000.CFG", kOldFile);
  bool pressed = false;
  on_step_ = [&] {
    if (!pressed && Exists("CONF0000.$$$")) {
      pressed = true;
      host_->keys.Press(keys::kCtrlC);
    }
  };
  Watch({});
  EXPECT_THROW(Run(Answers("9999", "C:\\") + "Y"), Interrupted);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(Get("CONF0000.CFG"), kOldFile);
  EXPECT_FALSE(Exists("CONF0000.$$$"));
}

}  // namespace
}  // namespace kalvo
