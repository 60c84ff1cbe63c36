// Which command lines are taken as the Linux "--help" and "--version": only
// those two words alone; every other line stays the program's DOS line.
#include "platform/program_help.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kalvo {
namespace {

TEST(ProgramHelpTest, OnlyTheWholeLineIsAnswered) {
  struct Case {
    std::vector<std::string> arguments;
    std::string answer;  // empty: the line is the program's
  };
  const Case cases[] = {
      {{"--help"}, "Usage: demo\n"},
      {{"--version"}, "demo (Kalvo) " KALVO_VERSION "\n"},
      {{}, ""},
      {{"--help", "CONF0012.CFG"}, ""},
      {{"CONF0012.CFG", "--version"}, ""},
      {{"CONF--help.CFG/B"}, ""},
      {{"--HELP"}, ""},
      {{"-h"}, ""},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    const std::optional<int> status =
        AnswerHelpOrVersion(c.arguments, "demo", "Usage: demo\n", out);
    EXPECT_EQ(status.has_value(), !c.answer.empty()) << testing::PrintToString(c.arguments);
    EXPECT_EQ(status.value_or(0), 0);
    EXPECT_EQ(out.str(), c.answer);
  }
}

}  // namespace
}  // namespace kalvo
