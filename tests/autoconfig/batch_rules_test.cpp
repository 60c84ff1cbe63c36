// The rules behind HEADS.BAT: the answers of the option screen and the
// lines of the listing that name a configuration file.
#include <gtest/gtest.h>

#include "autoconfig/heads_bat.h"

namespace kalvo {
namespace {

using Outcome = OptionAnswer::Outcome;

// A comma discards what stands before it, even a bad letter: "X,B" is judged as "B" and accepted,
// while "B,P" fails like a P with company. The options come out once each in the order B, M, T,
// whatever order was typed, so "MTB" gives "/B/M/T" and "BB" gives "/B". N means no options only
// as the whole answer "N" or "NONE"; in "NO" it is the first letter refused.
TEST(OptionAnswerTest, AnswersAndTheirOptions) {
  struct Case {
    std::string answer;
    Outcome outcome;
    std::string options;  // accepted: what every line gets
    bool prompt = false;
    char invalid = 0;
  };
  const Case cases[] = {
      {"", Outcome::kEmpty, ""},
      {"N", Outcome::kAccepted, ""},
      {"NONE", Outcome::kAccepted, ""},
      {"P", Outcome::kAccepted, "", true},
      {"TB", Outcome::kAccepted, "/B/T"},
      {"MTB", Outcome::kAccepted, "/B/M/T"},
      {"BB", Outcome::kAccepted, "/B"},
      {"B,T", Outcome::kAccepted, "/T"},  // only after the last comma
      {"B,M,T", Outcome::kAccepted, "/T"},
      {"B,", Outcome::kAccepted, ""},  // an empty rest: no options
      {"PB", Outcome::kPromptWithOthers, ""},
      {"B,P", Outcome::kPromptWithOthers, ""},
      {"X", Outcome::kInvalid, "", false, 'X'},
      {"BTX", Outcome::kInvalid, "", false, 'X'},
      {"X,B", Outcome::kAccepted, "/B"},
      {"NO", Outcome::kInvalid, "", false, 'N'},
      {"B T", Outcome::kInvalid, "", false, ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const OptionAnswer got = CheckOptionAnswer(c.answer);
    EXPECT_EQ(got.outcome, c.outcome);
    EXPECT_EQ(got.prompt, c.prompt);
    EXPECT_EQ(got.invalid, c.invalid);
    // The options column is compared for accepted answers only; in the other rows it is an unused
    // filler.
    if (got.outcome == Outcome::kAccepted) {
      EXPECT_EQ(OptionsOfLetters(got.letters), c.options);
    }
  }
}

// A name counts only at the start of the line, followed by exactly CFG as its extension, so the
// path in a "Directory of" line and "CFGX" are both passed over. The result is in upper case and
// keeps the eight-column width of the listing.
TEST(ListedConfigNameTest, OnlyFileLinesOfConfigurationFilesCount) {
  struct Case {
    std::string line;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"CONF0012 CFG          1,234 12-22-26   2:30p", "CONF0012"},
      {"conf0012 cfg            85 12-22-26   2:30p", "CONF0012"},
      {"CONF1    CFG            85 12-22-26   2:30p", "CONF1   "},  // blanks kept
      {"CONF0012.CFG", "CONF0012"},                                 // a bare listing
      {"CONF0012 CFG", "CONF0012"},
      {" Directory of C:\\KVCONFIG\\CFG", std::nullopt},
      {" Directory of C:\\CONF0001.CFG", std::nullopt},
      {"CONF0001 CFG         <DIR>        12-22-26   2:30p", std::nullopt},
      {"CONF0001 COL            85 12-22-26   2:30p", std::nullopt},
      {"CONF0001 CFGX           85 12-22-26   2:30p", std::nullopt},
      {"C:\\KVCONFIG>Dir Conf????.cfg", std::nullopt},
      {"CONF???? CFG", std::nullopt},
      {"        2 file(s)            170 bytes", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Comparing the optionals checks a refused line as well: std::nullopt equals only another
    // empty result, not an empty name.
    EXPECT_EQ(ListedConfigName(c.line), c.name);
  }
}

TEST(BatchFileHeadTest, DateAndTimeOfTheRun) {
  // Each field has a different one-digit value, so a swapped pair or a missing leading zero would
  // show. The date is printed month first: 2026, 3, 4 becomes 03-04-2026.
  EXPECT_EQ(
      BatchFileHead(DateTime{2026, 3, 4, 5, 6, 7}),
      (std::vector<std::string>{"@ECHO OFF", "CLS",
                                "REM THIS BATCH FILE CREATED BY KVCONFIG 03-04-2026 05:06:07"}));
  EXPECT_EQ(BatchRunLine("CONF0012", "/B/T"), "KALVO30 CONF0012.CFG/B/T");
}

}  // namespace
}  // namespace kalvo
