// Which DIR file lines begin a file's entry.
#include <gtest/gtest.h>

#include "inserter/dir_lines.h"

namespace kalvo {
namespace {

/// `first` + blanks up to column 20 + `rest` from column 21 on.
std::string Line(const std::string& first, const std::string& rest) {
  std::string line = first;
  // Sets the length to exactly 20, so a longer `first` would be cut rather than push `rest` along.
  // That fixes the first character of `rest` as the line's 21st.
  line.resize(20, ' ');
  return line + rest;
}

struct EntryCase {
  std::string line;
  bool entry;
};

class FileEntryLine : public ::testing::TestWithParam<EntryCase> {};

TEST_P(FileEntryLine, Decides) {
  // The brackets make trailing blanks and the empty line visible in a failure message.
  EXPECT_EQ(IsFileEntryLine(GetParam().line), GetParam().entry) << "[" << GetParam().line << "]";
}

// Two things decide: the first character and a digit in the 21st place. "GAMES.ZIP" has 9
// characters, 11 blanks follow and "4" lands on 21; cutting to 19 before adding "4" puts the digit
// on 20, and the line is refused. After "GAMES OF THE MONTH" the 21st character is the blank
// before "AND".
INSTANTIATE_TEST_SUITE_P(
    Lines, FileEntryLine,
    ::testing::Values(EntryCase{Line("GAMES.ZIP", "4  06-12-94  A game"), true},
                      EntryCase{Line("GAMES.ZIP", "4"), true},  // exactly 21 characters
                      EntryCase{Line("GAMES.ZIP", "").substr(0, 19) + "4", false},  // 20
                      EntryCase{Line("GAMES.ZIP", "K  06-12-94"), false},  // 21st not a digit
                      EntryCase{Line("GAMES OF THE MONTH", " AND MORE"), false},
                      EntryCase{Line("9LIVES.ZIP", "0"), true},
                      EntryCase{Line("(C).TXT", "0"), true}, EntryCase{Line("{X}", "1"), true},
                      EntryCase{Line("!@#$%^&", "2"), true}, EntryCase{Line("/~_", "3"), true},
                      EntryCase{Line("games.zip", "4"), false},  // lower case
                      EntryCase{Line(" GAMES", "4"), false}, EntryCase{Line("-----", "4"), false},
                      EntryCase{Line("*.ZIP", "4"), false}, EntryCase{Line("\x80X", "4"), false},
                      EntryCase{Line("@X0F", "4"), false},  // a colour line
                      EntryCase{Line("@x0F", "4"), true},   // lower-case x is not one
                      EntryCase{Line("%D:\\HDRS\\KLV0005", "1"), false},
                      EntryCase{Line("%d:\\hdrs\\klv0005", "1"), false},
                      EntryCase{Line("%NEWS", "7 lines"), true},
                      EntryCase{Line("GAMES\\KLV", "4"), true},  // "KLV" counts after "%" only
                      EntryCase{"", false}));

// The backslash stays in the result, so a file name can be appended directly. A drive colon does
// not end a folder part, which is why "D:DIR1" gives an empty string.
TEST(DirectoryPartTest, UpToTheLastBackslash) {
  EXPECT_EQ(DirectoryPart("D:\\PCB\\DIRS\\DIR1"), "D:\\PCB\\DIRS\\");
  EXPECT_EQ(DirectoryPart("\\DIR1"), "\\");
  EXPECT_EQ(DirectoryPart("DIR1"), "");
  EXPECT_EQ(DirectoryPart("D:DIR1"), "");
}

}  // namespace
}  // namespace kalvo
