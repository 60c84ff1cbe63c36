// Step 2: the batch file that runs the generator calls KALVO30 with
// four-digit configuration files; it is replaced only by a whole converted
// copy.
#include "support/golden_files.h"
#include "support/small_disk.h"
#include "upgrade_fixture.h"

namespace kalvo {
namespace {

using testing::Golden;
using testing::SameBytes;

const std::string kHeadsV2 = Lines({
    "@echo off",
    "cls",
    "rem this batch file created by kvconfig 06-12-1994 18:30:04",
    "kalvo20 conf000.cfg/b",
    "d:\\kalvo\\kalvo20 conf012.cfg /m /t",
    "KALVO20 CONF005.CFG & KALVO20 CONF006.CFG",
    "kalvo20 /b",
});

using BatchConversionTest = UpgradeTest;

TEST_F(BatchConversionTest, HeadsBatConvertedAndAConvertedFileStaysAsItIs) {
  Put("HEADS.BAT", kHeadsV2);
  EXPECT_EQ(Run(Answers("NYNN")), 0);
  EXPECT_TRUE(SameBytes(Get("HEADS.BAT"), Golden("heads.bat")));
  EXPECT_FALSE(Exists("HEADS.NEW"));

  // A file converted already changes only its letter case.
  Put("HEADS.BAT", Lines({"@echo off", "KALVO30 conf0012.cfg/b"}));
  EXPECT_EQ(Run(Answers("NYNN")), 0);
  EXPECT_EQ(Get("HEADS.BAT"), Lines({"@ECHO OFF", "KALVO30 CONF0012.CFG/B"}));
}

// The question for another name, answered with a typing slip mended by
// Backspace.
TEST_F(BatchConversionTest, AnotherNameTypedWhenHeadsBatIsMissing) {
  Put("MYRUN.BAT", kHeadsV2);
  EXPECT_THROW(Run("YNY"
                   "MYX\bRUN.BAT\r"),
               InputEnded);  // stops at the continue prompt
  EXPECT_TRUE(SameBytes(Get("MYRUN.BAT"), Golden("heads.bat")));
  EXPECT_FALSE(Exists("HEADS.BAT"));
  EXPECT_EQ(Row(16), "    ..... UPDATING HEADS.BAT FILE For Version 3.x");
  EXPECT_EQ(Row(19), "       No [HEADS.BAT] file found to convert! Enter another filename");
  EXPECT_EQ(Row(20), "       to convert, or ENTER alone to skip this step --> ? MYRUN.BAT");
  EXPECT_EQ(Row(22), "    ..... UPDATING MYRUN.BAT FILE For Version 3.x");
  EXPECT_EQ(Row(24), "   Press Enter to Continue...");
}

TEST_F(BatchConversionTest, EnterAloneSkipsTheStep) {
  EXPECT_THROW(Run("YNY\r"), InputEnded);
  EXPECT_EQ(Row(23), " HEADS.BAT Upgrade / Conversion SKIPPED....!");
  EXPECT_EQ(Run(Answers("NYNN", "\r")), 0);  // a skipped step is no failure
}

// A batch file called HEADS.NEW is not written over by its own work file.
TEST_F(BatchConversionTest, ABatchFileNamedLikeTheWorkFile) {
  Put("HEADS.NEW", kHeadsV2);
  EXPECT_EQ(Run(Answers("NYNN", "heads.new\r")), 0);
  EXPECT_TRUE(SameBytes(Get("HEADS.NEW"), Golden("heads.bat")));
  EXPECT_FALSE(Exists("HEADS.$$$"));
}

TEST_F(BatchConversionTest, AFailedWriteLeavesHeadsBatWhole) {
  Put("HEADS.BAT", kHeadsV2);
  FailWriteAt(1);
  EXPECT_THROW(Run("YNY"), InputEnded);
  EXPECT_EQ(Row(23), "       HEADS.BAT NOT converted, Error 61 - it stays as it was.");
  EXPECT_EQ(Get("HEADS.BAT"), kHeadsV2);
  EXPECT_FALSE(Exists("HEADS.NEW"));

  faults_.writes = 0;
  EXPECT_EQ(Run(Answers("NYNN")), 1);
}

// A batch file on another disk: the converted text is written beside it
// and renamed there.
TEST_F(BatchConversionTest, ABatchFileOnAnotherDisk) {
  SmallDisk disk(Host("e"), "64k");
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  host_->files.MapDrive('E', disk.path());
  Put("e/HEADS.BAT", kHeadsV2);
  EXPECT_EQ(Run(Answers("NYNN", "E:\\HEADS.BAT\r")), 0);
  EXPECT_TRUE(SameBytes(Get("e/HEADS.BAT"), Golden("heads.bat")));
  EXPECT_FALSE(Exists("HEADS.NEW"));
  EXPECT_FALSE(Exists("e/HEADS.NEW"));
}

}  // namespace
}  // namespace kalvo
