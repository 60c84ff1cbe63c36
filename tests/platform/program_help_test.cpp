// The Linux side of a command line, one rule for every program: which
// arguments are answered as help or version, which are refused as Linux
// options the program lacks, and which stay the program's DOS line.
#include "platform/program_help.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kalvo {
namespace {

constexpr std::string_view kHelp =
    "Usage: demo FILE\n"
    "       demo --page [--title TEXT] FILE\n"
    "What demo does.\n"
    "  --indented line that is not usage\n";
constexpr std::string_view kUsage =
    "Usage: demo FILE\n"
    "       demo --page [--title TEXT] FILE\n"
    "Try 'demo --help' for more information.\n";
constexpr LinuxOption kOptions[] = {{.name = "--page"},
                                    {.name = "--title", .takes_next = true},
                                    {.name = "--out="},
                                    {.name = "--"}};

TEST(ProgramHelpTest, HelpVersionUnknownOptionsAndTheProgramsOwnLine) {
  struct Case {
    std::vector<std::string> arguments;
    bool takes_arguments;
    std::optional<int> status;  // nullopt: the line is the program's
    std::string out;
    std::string err;  // the message before the usage
  };
  const Case cases[] = {
      {{"--help"}, true, 0, std::string(kHelp), ""},
      {{"-h"}, true, 0, std::string(kHelp), ""},
      {{"--version"}, true, 0, "demo (Kalvo) " KALVO_VERSION "\n", ""},
      // Beside the program's line they are still the help and the version.
      {{"CONF0012.CFG", "--help"}, true, 0, std::string(kHelp), ""},
      {{"CONF0012.CFG", "--version"}, true, 0, "demo (Kalvo) " KALVO_VERSION "\n", ""},
      // DOS lines, and the program's own options.
      {{}, true, std::nullopt, "", ""},
      {{"CONF0012.CFG/B", "/t"}, true, std::nullopt, "", ""},
      {{"CONF--help.CFG"}, true, std::nullopt, "", ""},
      {{"-5", "-", "/-b"}, true, std::nullopt, "", ""},
      {{"--page", "--title", "-h", "--out=--help", "F"}, true, std::nullopt, "", ""},
      {{"--", "-b", "--help"}, true, std::nullopt, "", ""},
      // The Linux form of an option the program lacks: refused at the first.
      {{"-b"}, true, 2, "", "demo: unknown option -b\n"},
      {{"--HELP"}, true, 2, "", "demo: unknown option --HELP\n"},
      {{"F", "--helpp", "--help"}, true, 2, "", "demo: unknown option --helpp\n"},
      {{"--title=x"}, true, 2, "", "demo: unknown option --title=x\n"},
      {{"--out", "F"}, true, 2, "", "demo: option --out is given as --out=VALUE\n"},
      // A program that takes no arguments.
      {{"9999"}, false, 2, "", "demo: unexpected argument 9999\n"},
      {{"", "  "}, false, std::nullopt, "", ""},
      {{"-h", "9999"}, false, 0, std::string(kHelp), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CommandLineRules rules{.program = "demo",
                                 .help = kHelp,
                                 .options = kOptions,
                                 .takes_arguments = c.takes_arguments};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(AnswerCommandLine(c.arguments, rules, out, err), c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err.empty() ? "" : c.err + std::string(kUsage));
  }
}

}  // namespace
}  // namespace kalvo
