// Lines longer than a read hands over (a megabyte):
// the lines the run copies (the configuration file's lines other than its
// records, the /B backup, an included file) keep every byte; a record and
// a DIR line are read by their first part.
#include <gtest/gtest.h>

#include "board_fixture.h"

namespace kalvo::testing {
namespace {

TEST_F(BoardTest, LongLinesAreCopiedWhole) {
  const int bound = static_cast<int>(DosFiles::kMaxLineBytes);
  const std::string board = "Board " + Rep('b', bound + 200);
  const std::string text = ";M" + Rep('m', bound + 150);
  const std::string no_record = "no record " + Rep('n', bound + 200);
  const std::string included = Rep('i', bound + 150);
  Put("CONF0012.CFG",
      Lines({board, "MENU,HEADS\\", text, "1,DIR1,000000000000,0,0,Desc" + Rep('d', bound + 200),
             no_record, ";%INC.TXT"}));
  const std::string dir = Lines({"BIG.ARJ       1234567  01-02-94  " + Rep('x', bound + 300),
                                 Rep('t', bound + 100), "ONE.ZIP           500  03-04-95  One"});
  Put("DIR1", dir);
  Put("INC.TXT", Lines({included}));
  std::filesystem::create_directories(std::filesystem::path(root_) / "HEADS");
  Touch("DIR1", 1994, 3, 5, 14, 7, 32);

  EXPECT_EQ(Run("CONF0012.CFG/B"), 0);

  EXPECT_EQ(Get("CONF0012.CFG"),
            Lines({board, "MENU,HEADS\\", text, "1,DIR1,940305140732,2,1235067,Desc" + Rep('d', 31),
                   no_record, ";%INC.TXT"}));
  EXPECT_EQ(Get("DBKP0012.001"), dir);
  EXPECT_NE(Get("MENU").find("\r\n" + included + "\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kalvo::testing
