// The choice of conferences and the work list KALVO.INC it gives over
// several configuration files.
#include <algorithm>

#include "inserter_fixture.h"
#include "support/fault_seam.h"

namespace kalvo {
namespace {

const std::string kM1 = "D:\\PCB\\HDRS\\KLV0000.001,D:\\PCB\\DIRS\\MAIN1";
const std::string kM2 = "D:\\PCB\\HDRS\\KLV0000.002,D:\\PCB\\DIRS\\MAIN2";
const std::string kF1 = "D:\\PCB\\HDRS\\KLV0005.001,D:\\PCB\\DIRS\\FIVE1";
const std::string kF2 = "D:\\PCB\\HDRS\\KLV0005.002,D:\\PCB\\DIRS\\FIVE5";
const std::string kF3 = "D:\\PCB\\HDRS\\KLV0005.003,D:\\PCB\\DIRS\\FIVE9";
const std::string kO1 = "\\KLV001.001,D:\\PCB\\DIRS\\OLD1";
const std::string kO2 = "\\KLV001.002,D:\\PCB\\DIRS\\OLD2";
const std::string kT1 = "D:\\PCB\\HDRS\\KLV0012.001,D:\\PCB\\DIRS\\TWELVE1";

/// Four configuration files: the main board (header path without its
/// backslash, a directive between two records), conference 5 (records
/// numbered 1, 5, 9 with directives between), a three-digit name with an
/// empty header path, and conference 12 whose second line has no comma.
class WorkListTest : public InserterTest {
 protected:
  WorkListTest() {
    std::filesystem::create_directories(Host("d/PCB/DIRS"));
    Put("CONF0000.CFG", Lines({"Main Board", "D:\\PCB\\GEN\\MENU0,D:\\PCB\\HDRS",
                               "1,D:\\PCB\\DIRS\\MAIN1,000000000000,0,0,Uploads", ";S Subtotal",
                               "2,D:\\PCB\\DIRS\\MAIN2,000000000000,0,0,Games"}));
    Put("CONF0005.CFG",
        Lines({"BBS", "MENU5,D:\\PCB\\HDRS\\", "1,D:\\PCB\\DIRS\\FIVE1,000000000000,0,0,A",
               ";MSome text", ";B", "5,D:\\PCB\\DIRS\\FIVE5,000000000000,0,0,B",
               "9,D:\\PCB\\DIRS\\FIVE9,000000000000,0,0,C"}));
    Put("CONF001.CFG", Lines({"Old", "MENU1,", "1,D:\\PCB\\DIRS\\OLD1,000000000000,0,0,A",
                              "2,D:\\PCB\\DIRS\\OLD2,000000000000,0,0,B"}));
    Put("CONF0012.CFG",
        Lines({"BBS", "D:\\PCB\\HDRS\\", "1,D:\\PCB\\DIRS\\TWELVE1,000000000000,0,0,A"}));
    // Not a configuration file name.
    Put("KONF0005.CFG", Lines({"BBS", "MENU5,X\\", "1,D:\\PCB\\DIRS\\NOT,0,0,0,A"}));
  }
};

struct SelectionCase {
  const char* name;
  std::string keys;  ///< typed after the space bar
  std::string work_list;
  int beeps;
  std::string later = "";  ///< typed a second later, after the field was asked again
  /// 1 when no directory was selected.
  int status = 0;
};

class Selections : public WorkListTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(Selections, WorkList) {
  const SelectionCase& c = GetParam();
  host_->keys.Type(" " + c.keys);
  for (char key : c.later) host_->keys.Press(std::string(1, key), 1.0);
  EXPECT_EQ(Run(""), c.status);
  EXPECT_EQ(Get("KALVO.INC"), c.work_list);
  EXPECT_EQ(Beeps(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Selections,
    ::testing::Values(
        SelectionCase{"AllIs9999", "9999\r", Lines({kM1, kM2, kF1, kF2, kF3, kO1, kO2, kT1}), 0},
        SelectionCase{"ZeroIsTheMainBoard", "0\r", Lines({kM1, kM2}), 0},
        SelectionCase{"FourZeros", "0000\r", Lines({kM1, kM2}), 0},
        SelectionCase{"RepeatAndTrailingCommas", "5,5,12,,\r", Lines({kF1, kF2, kF3, kT1}), 0},
        SelectionCase{"EmptyItemIsZero", "5,,12\r", Lines({kM1, kM2, kF1, kF2, kF3, kT1}), 0},
        SelectionCase{"LeadingComma", ",5\r", Lines({kM1, kM2, kF1, kF2, kF3}), 0},
        SelectionCase{"FilesInDirectoryOrder", "12,0\r", Lines({kM1, kM2, kT1}), 0},
        SelectionCase{"NineNinesInAListIsOneConference", "5,9999\r", Lines({kF1, kF2, kF3}), 0},
        SelectionCase{"ThreeDigitNameIsNotConferenceOne", "1\r", "", 0, "", 1},
        SelectionCase{"OnlyCommasAsksAgain", ",,,\r", Lines({kM1, kM2}), 1, "0\r"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkListTest, EveryDirectoryOfThreeDigitNameGetsItsFilespec) {
  EXPECT_EQ(Run(" 9999\r"), 0);
  EXPECT_EQ(Get("d/PCB/DIRS/OLD2"), "%\\KLV001.002\r\n");
  EXPECT_EQ(Get("d/PCB/DIRS/DBKP001.002"), "");
  EXPECT_EQ(Get("d/PCB/DIRS/FIVE9"), "%D:\\PCB\\HDRS\\KLV0005.003\r\n");
  EXPECT_FALSE(Exists("d/PCB/DIRS/NOT"));
}

TEST_F(WorkListTest, PipedAnswersRunEverythingWithoutPauses) {
  UsePipedInput();
  // An error display on the way would pause for a person watching.
  Put("d/PCB/DIRS/MAIN1", "");
  std::filesystem::create_directories(Host("d/PCB/DIRS/MAIN2"));
  EXPECT_EQ(Run(" 9999\r"), 1);  // MAIN2 was bypassed
  EXPECT_EQ(Get("KALVO.INC"), Lines({kM1, kM2, kF1, kF2, kF3, kO1, kO2, kT1}));
  EXPECT_EQ(Get("d/PCB/DIRS/TWELVE1"), "%D:\\PCB\\HDRS\\KLV0012.001\r\n");
  EXPECT_NE(FrameWith(22, 25, "Error ("), nullptr);
  EXPECT_EQ(host_->clock.Seconds(), 0);
}

TEST_F(WorkListTest, RecordWithoutDirPathAndShortFileGiveNoWorkItems) {
  Put("CONF0007.CFG", Lines({"BBS", "MENU7,HDRS\\", "1,DIRS\\A,0,0,0,x", "NO COMMAS", ";comment",
                             "3,DIRS\\C,0,0,0,x"}));
  Put("CONF0008.CFG", Lines({"Only the board name"}));
  EXPECT_EQ(Run(" 7,8\r"), 1);  // errors were shown
  // The record without a DIR file path still holds its place: C is third.
  EXPECT_EQ(Get("KALVO.INC"), Lines({"HDRS\\KLV0007.001,DIRS\\A", "HDRS\\KLV0007.003,DIRS\\C"}));
  const Frame* no_path = FrameWith(22, 25, "Error ( 5 ) On Above Directory File! ");
  ASSERT_NE(no_path, nullptr);
  EXPECT_EQ(no_path->screen.TextAt(23, 30, 30), "       UnDefined Error        ");
  const Frame* short_file = FrameWith(22, 25, "Error ( 62 ) On Above Directory File! ");
  ASSERT_NE(short_file, nullptr);
  EXPECT_EQ(short_file->screen.TextAt(23, 30, 30), "       UnDefined Error        ");
}

TEST_F(WorkListTest, WorkListThatCannotBeWrittenProcessesNothingAndKeepsTheEarlierOne) {
  const std::string earlier = Lines({kM1, kM2});
  Put("KALVO.INC", earlier);
  testing::FaultPlan plan;
  plan.fail_write_at = 1;  // the work list
  {
    testing::ScopedFaultPlan faults(plan);
    EXPECT_EQ(Run(" 0\r"), 1);  // the error was shown
  }
  const Frame* error = FrameWith(22, 25, "Error ( 61 ) On Above Directory File! ");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(std::count_if(frames().begin(), frames().end(),
                          [](const Frame& f) {
                            return f.screen.TextAt(22, 25, 7) == "Error (" && f.seconds > 0;
                          }),
            1);
  EXPECT_FALSE(Exists("d/PCB/DIRS/MAIN1"));
  EXPECT_FALSE(Exists("d/PCB/DIRS/DBKP0000.001"));
  EXPECT_EQ(Get("KALVO.INC"), earlier);
  EXPECT_FALSE(Exists("KALVO.$$$"));
}

using NoConfigurationTest = InserterTest;

TEST_F(NoConfigurationTest, GivesAnEmptyWorkListWithoutAMessage) {
  EXPECT_EQ(Run(" 9999\r"), 1);  // no directory to do
  EXPECT_TRUE(Exists("KALVO.INC"));
  EXPECT_EQ(Get("KALVO.INC"), "");
  EXPECT_EQ(FrameWith(22, 25, "Error ("), nullptr);
}

}  // namespace
}  // namespace kalvo
