// The names under which the programs find each other's files, and the
// renames from the three-digit names of version 2.
#include "common/board_file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "common/text_helpers.h"
#include "platform/dos/wildcard.h"

namespace kalvo {
namespace {

TEST(BoardFileNamesTest, ConferenceFilesCarryTheFourDigitText) {
  EXPECT_EQ(ConfigFileName(ConferenceText(12)), "CONF0012.CFG");
  EXPECT_EQ(ColourFileName(ConferenceText(0)), "CONF0000.COL");
}

TEST(BoardFileNamesTest, NamesBuiltFromAConfigurationFileNameAreDosNames) {
  struct Case {
    const char* config;
    const char* shown;  ///< on the screens, and compared with a selection
    const char* name_text;
    const char* colour;
  } cases[] = {
      {"CONF0012.CFG", "0012", "0012", "CONF0012.COL"},
      {"CONF01.CFG", "01.C", "01", "CONF01.COL"},
      {"CONF001.CFG", "001.", "001", "CONF001.COL"},
      {"CONF1.CFG", "1.CF", "1", "CONF1.COL"},
      {"BOARD.CFG", "D.CF", "D", "BOARD.COL"},
      {"CONF0012", "0012", "0012", "CONF0012.COL"},
      {"CONF", "", "", "CONF.COL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    EXPECT_EQ(ConferenceTextOfConfig(c.config), c.shown);
    const std::string text = NameTextOfConfig(c.config);
    EXPECT_EQ(text, c.name_text);
    EXPECT_EQ(ColourFileOfConfig(c.config), c.colour);
    EXPECT_TRUE(IsDosName83(ColourFileOfConfig(c.config)));
    for (int directory : {1, 1000}) {
      for (const std::string& name :
           {HeaderFileName(text, directory), BackupFileName(text, directory),
            HeaderTemporaryName(text, directory), BackupTemporaryName(text, directory),
            DirTemporaryName(text, directory)})
        EXPECT_TRUE(IsDosName83(name)) << name;
    }
  }
}

// The directory number keeps just its last three digits, so directory 1000 gets the same ending,
// "000", as a directory 0 would.
TEST(BoardFileNamesTest, DirectoryFilesCarryConferenceAndThreeDirectoryDigits) {
  EXPECT_EQ(HeaderFileName("0005", 1), "KLV0005.001");
  EXPECT_EQ(HeaderFileName("0012", 1000), "KLV0012.000");
  EXPECT_EQ(BackupFileName("0012", 34), "DBKP0012.034");
}

TEST(BoardFileNamesTest, VersionTwoNamesGetTheirNewForm) {
  EXPECT_EQ(version2::NewConfigFileName("CONF012.CFG"), "CONF0012.CFG");
  EXPECT_EQ(version2::NewConfigFileName("CONF999.CFG"), "CONF0999.CFG");
  EXPECT_EQ(version2::NewConfigFileName("CONF1.CFG"), "CONF01.CFG");
  EXPECT_EQ(version2::NewHeaderFileName("KLV012.003"), "KLV0012.003");
}

TEST(BoardFileNamesTest, VersionTwoColourNamesTakeTheirThreeCharactersAfterConf) {
  struct Case {
    const char* name;
    const char* new_name;
  } cases[] = {
      {"CONF012.COL", "CONF0012.COL"},
      {"CONF199.COL", "CONF0199.COL"},
      {"CONF999.COL", "CONF9999.COL"},
      {"CONF099.COL", "CONF0099.COL"},
      // Shorter names keep their dot among the three: no name DOS can hold,
      // so the upgrade leaves these files as they are.
      {"CONF12.COL", "CONF012..COL"},
      {"CONF1.COL", "CONF01.C.COL"},
  };
  for (const Case& c : cases) EXPECT_EQ(version2::NewColourFileName(c.name), c.new_name) << c.name;
}

// A directory part of 000 is refused although it is three digits.
TEST(BoardFileNamesTest, OnlyThreeDigitHeaderNamesAreVersionTwo) {
  struct Case {
    const char* name;
    bool old;
  } cases[] = {
      {"KLV012.003", true},  {"KLV000.999", true},  {"KLV012.000", false},
      {"KLV0012.003", true},  // characters 4 to 6 and the last three decide
      {"KLVABC.003", false}, {"KLV012.ABC", false}, {"KLV01", false},
  };
  for (const Case& c : cases) EXPECT_EQ(version2::IsHeaderFileName(c.name), c.old) << c.name;
}

}  // namespace
}  // namespace kalvo
