// Step 1: the version-2 configuration files become version-3 files, in
// the sorted order, and a file that cannot be converted stays as it was.
#include <fstream>

#include "support/golden_files.h"
#include "support/small_disk.h"
#include "upgrade_fixture.h"

namespace kalvo {
namespace {

using testing::Golden;
using testing::SameBytes;

// Runs the upgrade over prepared configuration files and judges it by the files left in the folder
// and the lines on the screen. Each test puts its files, sets up a failure where it needs one,
// then runs. The keys "YY" accept the overview and step 1; with no key left, the wait at the
// continue prompt ends the run in InputEnded. A file that fails must keep its old bytes and leave
// no new file behind.
const std::string kConf012 = Lines({
    "My BBS",
    "C:\\PCB\\MENU12,D:\\HDR\\",
    "3,D:\\PCB\\DIR3,New uploads",
    ";MGames below, all of them",
    ",D:\\DIR1,Files",
    ";SGames",
    "7,D:\\DIR7,12345678901234567890123456789012345678901234567890",
    "8,D:\\DIR8,",
    "9,D:\\DIR9",
});

// Conversion changes only the record line: for "1" it is "1,D:\DIR1,Files" and becomes
// "1,D:\DIR1,000000000000,0,0,Files".
std::string Small(const std::string& n) {
  return Lines({"BBS " + n, "MENU" + n + ",D:\\H" + n + "\\", n + ",D:\\DIR" + n + ",Files"});
}

using ConfigConversionTest = UpgradeTest;

TEST_F(ConfigConversionTest, EveryFileConvertedInSortedOrder) {
  Put("CONF100.CFG", Small("100"));
  Put("CONF012.CFG", kConf012);
  Put("conf1.cfg", Small("1"));
  Put("CONF002.CFG", Small("2"));
  Put("CONF0005.CFG", Small("5"));      // version 3 already: not touched
  EXPECT_THROW(Run("YY"), InputEnded);  // stops at the continue prompt

  EXPECT_TRUE(SameBytes(Get("CONF0012.CFG"), Golden("conf0012.cfg")));
  EXPECT_EQ(Get("CONF0100.CFG"),
            Lines({"BBS 100", "MENU100,D:\\H100\\", "100,D:\\DIR100,000000000000,0,0,Files"}));
  EXPECT_EQ(Get("CONF01.CFG"),
            Lines({"BBS 1", "MENU1,D:\\H1\\", "1,D:\\DIR1,000000000000,0,0,Files"}));
  EXPECT_EQ(Get("CONF0005.CFG"), Small("5"));
  for (const char* gone : {"CONF100.CFG", "CONF012.CFG", "conf1.cfg", "CONF002.CFG"})
    EXPECT_FALSE(Exists(gone)) << gone;

  // A zero goes in after CONF, and the order is that of the names in capitals: "0" before "1" puts
  // CONF012 ahead of CONF1, and "." before "0" puts CONF1.CFG ahead of CONF100.CFG.
  EXPECT_EQ(Row(20), "Converting ->CONF002.CFG  to ->CONF0002.CFG ..... Done \xAD");
  EXPECT_EQ(Row(21), "Converting ->CONF012.CFG  to ->CONF0012.CFG ..... Done \xAD");
  EXPECT_EQ(Row(22), "Converting ->CONF1.CFG    to ->CONF01.CFG ..... Done \xAD");
  EXPECT_EQ(Row(23), "Converting ->CONF100.CFG  to ->CONF0100.CFG ..... Done \xAD");
  EXPECT_EQ(Row(24), "   Press Enter to Continue...");
}

// CONF.CFG would become CONF0.CFG, a version-2 file still to be converted.
TEST_F(ConfigConversionTest, ANewNameThatIsAFileStillToComeIsNotWrittenOver) {
  Put("CONF.CFG", Small("A"));
  Put("CONF0.CFG", Small("B"));
  EXPECT_THROW(Run("YY"), InputEnded);
  // "." sorts before "0", so CONF.CFG has its turn while CONF0.CFG still exists; the new name is
  // taken, the file stays and the run goes on.
  EXPECT_EQ(Row(22), "Converting ->CONF.CFG     to ->CONF0.CFG ..... Error 58");
  EXPECT_EQ(Get("CONF.CFG"), Small("A"));
  EXPECT_FALSE(Exists("CONF0.CFG"));  // converted in its turn
  EXPECT_EQ(Get("CONF00.CFG"),
            Lines({"BBS B", "MENUB,D:\\HB\\", "B,D:\\DIRB,000000000000,0,0,Files"}));
}

// Both tests start with two files of which the first cannot be read, so they also show that the
// run gets past the failure to the second.
class ReadFailureTest : public ConfigConversionTest {
 protected:
  ReadFailureTest() {
    Put("CONF001.CFG", Small("1"));
    Put("CONF002.CFG", Small("2"));
    FailReadsOf("CONF001.CFG");
  }
};

TEST_F(ReadFailureTest, AFileThatCannotBeReadStays) {
  EXPECT_THROW(Run("YY"), InputEnded);  // stops at the continue prompt
  EXPECT_EQ(Row(22), "Converting ->CONF001.CFG  to ->CONF0001.CFG ..... Error 57");
  EXPECT_EQ(Row(23), "Converting ->CONF002.CFG  to ->CONF0002.CFG ..... Done \xAD");
  EXPECT_EQ(Get("CONF001.CFG"), Small("1"));
  EXPECT_FALSE(Exists("CONF0001.CFG"));
  EXPECT_FALSE(Exists("CONF0001.$$$"));
  EXPECT_TRUE(Exists("CONF0002.CFG"));
  EXPECT_FALSE(Exists("CONF002.CFG"));
}

// Step 3 leaves the header files of the conference that was not converted
// alone, and the run ends with status 1.
TEST_F(ReadFailureTest, ItsHeaderPathIsLeftOutOfStep3) {
  // The folder "d" is drive D:, so this is D:\H1\, the header path on the second line of
  // Small("1").
  Put("d/H1/KLV001.001", "old header");
  Put("d/H2/KLV002.001", "old header");
  // The keys are "YYxNYxN": the x after each accepted step answers its continue prompt, so this
  // run reaches its end and returns a status.
  EXPECT_EQ(Run(Answers("YNYN")), 1);
  EXPECT_TRUE(Exists("d/H1/KLV001.001"));
  EXPECT_TRUE(Exists("d/H2/KLV0002.001"));
  EXPECT_EQ(commands_.started, std::vector<std::string>{"kvinclud"});
}

TEST_F(ConfigConversionTest, AFileWhoseNewFileCannotBeWrittenStays) {
  Put("CONF012.CFG", kConf012);
  FailWriteAt(1);
  EXPECT_THROW(Run("YY"), InputEnded);
  EXPECT_EQ(Row(23), "Converting ->CONF012.CFG  to ->CONF0012.CFG ..... Error 61");
  EXPECT_EQ(Get("CONF012.CFG"), kConf012);
  EXPECT_FALSE(Exists("CONF0012.CFG"));
  EXPECT_FALSE(Exists("CONF0012.$$$"));
}

TEST_F(ConfigConversionTest, AFileWhoseNewFileDoesNotFitTheDiskStays) {
  SmallDisk disk(Host("small"), "16k");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  HeadlessPlatform full(disk.path());
  full.keys.SetTyped(false);
  std::string records;
  // Each record grows by the 17 characters "000000000000,0,0,", so 2,071 bytes become 4,111.
  for (int i = 1; i <= 120; ++i) records += std::to_string(i) + ",D:\\DIR,Files\r\n";
  const std::string v2 = "BBS\r\nMENU,D:\\HDR\\\r\n" + records;
  std::ofstream(disk.path() + "/CONF012.CFG", std::ios::binary) << v2;
  // The rest of the disk filled up.
  {
    std::ofstream filler(disk.path() + "/FILLER", std::ios::binary);
    const std::string block(512, 'f');
    // The flush sends each block to the disk at once, so the loop ends at the first one that
    // fails; 64 blocks are 32 KB, twice what the disk holds.
    for (int i = 0; i < 64 && filler; ++i) filler << block << std::flush;
  }
  full.keys.Type("YY");
  EXPECT_THROW(RunKlvupd3(full.platform()), InputEnded);

  std::ifstream in(disk.path() + "/CONF012.CFG", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), v2);
  EXPECT_FALSE(std::filesystem::exists(disk.path() + "/CONF0012.CFG"));
  EXPECT_FALSE(std::filesystem::exists(disk.path() + "/CONF0012.$$$"));
  std::string row = full.screen().RowText(23);
  EXPECT_EQ(row.substr(0, 59), "Converting ->CONF012.CFG  to ->CONF0012.CFG ..... Error 61 ");
}

TEST_F(ConfigConversionTest, NoVersionTwoFileAbortsTheRun) {
  Put("CONF0012.CFG", Small("12"));  // as after a complete first run
  // The run ends by itself in step 1 with status 1, so the last three answers are left over and no
  // InputEnded comes.
  EXPECT_EQ(Run("YYYYY"), 1);
  EXPECT_EQ(Row(11), "            ERROR! No CONFxxx.CFG files Found in current Directory!!");
  EXPECT_EQ(Row(12), "");
  EXPECT_EQ(Row(13), "            This program MUST be run from the same DOS directory");
  EXPECT_EQ(Row(14), "            where your CONFxxx.CFG files are located! [\\KALVO\\] !");
  EXPECT_EQ(Row(15), "                         PROGRAM ABORTING.....");
  EXPECT_EQ(At(11, 13).fg, 6);
  EXPECT_EQ(At(15, 26).fg, 14);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Get("CONF0012.CFG"), Small("12"));
}

}  // namespace
}  // namespace kalvo
