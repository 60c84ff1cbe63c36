// A current directory that cannot take the new configuration file: the run
// stops with its message, and the older file is whole.
#include <fstream>

#include "autoconfig_fixture.h"
#include "support/small_disk.h"

namespace kalvo {
namespace {

using FullDiskTest = AutoConfigTest;

TEST_F(FullDiskTest, OlderConfigurationFileStaysWhole) {
  SmallDisk disk(Host("t"), "64k");
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs; full disk not tested";
  // The board is on drive C:, the current directory on the small disk.
  std::string list;
  for (int i = 0; i < 500; ++i) list += DirList({{"C:\\PCB\\DIR" + std::to_string(i), "Files"}});
  Put("L", list);
  Put("PCB/MAIN/CNAMES", Cnames({{"Main", "C:\\UP", "C:\\M0", "C:\\L"},  //
                                 {"One", "C:\\UP", "C:\\M1", "C:\\L"}}));
  const std::string old_file = Lines({"Old BBS", "C:\\M0,C:\\", "1,C:\\OLD,000000000000,0,0,Old"});
  Put("t/CONF0000.CFG", old_file);
  // What is left of the disk holds much less than the new file's 20 KB.
  Put("t/FILLER", std::string(48 * 1024, 'f'));
  MoveTo(Host("t"));
  EXPECT_EQ(Run(Answers("9999", "C:\\") + "Y" + "N\r"), 1);
  EXPECT_EQ(Get("t/CONF0000.CFG"), old_file);
  EXPECT_FALSE(Exists("t/CONF0000.$$$"));
  EXPECT_FALSE(Exists("t/CONF0001.CFG"));  // the run stopped
  EXPECT_EQ(Row(23), " NOT CREATED" + std::string(42, ' ') + "DOS FILE ERROR(2) -PGM ABO");
  EXPECT_EQ(Text(24, 1, 8), "RT... 61");
  EXPECT_EQ(Text(12, 60, 4), "   0");
}

}  // namespace
}  // namespace kalvo
