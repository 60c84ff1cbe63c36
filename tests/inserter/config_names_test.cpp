// kalvo30 writes a directory's header file under the name that kvinclud's
// filespec line gives it, whatever the configuration file is called, and
// every file either program makes has a name DOS can hold.
#include <filesystem>
#include <set>
#include <string>

#include "common/board_file_names.h"
#include "generator/generator.h"
#include "inserter_fixture.h"
#include "platform/dos/wildcard.h"

namespace kalvo {
namespace {

namespace fs = std::filesystem;

struct NameCase {
  const char* config;
  const char* header;  ///< of the first directory
  const char* backup;  ///< of the first directory, by either program
  const char* colour;  ///< the colour file kalvo30 reads
  const char* screen;  ///< the conference text on kalvo30's progress screen
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.config; }

class ConfigNames : public InserterTest, public ::testing::WithParamInterface<NameCase> {
 protected:
  /// Every file below `rel` whose name DOS could not hold.
  std::set<std::string> NonDosNames(const std::string& rel) const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(Host(rel))) {
      if (!IsDosName83(entry.path().filename().string()))
        names.insert(fs::relative(entry.path(), Host(rel)).string());
    }
    return names;
  }
};

TEST_P(ConfigNames, HeaderFileIsTheOneTheFilespecLineNames) {
  const NameCase& c = GetParam();
  MakeFolder("d/HDR");
  MakeFolder("d/GEN");
  Put(c.config,
      Lines({"BBS", "D:\\GEN\\MENU,D:\\HDR\\", "1,D:\\DIRS\\DIR1,000000000000,0,0,Files"}));
  Put("d/DIRS/DIR1", Lines({Entry("A.ZIP", "100", "A file")}));
  Put(c.colour, "BOXTOP=@X1E\r\n");
  UsePipedInput();

  // kvinclud takes the configuration files its search pattern finds; for
  // any other name the work item it would write is asked for directly.
  std::string filespec_line;
  if (MatchDosWildcard(kConfigFilePattern, c.config)) {
    EXPECT_EQ(Run(" 9999\r"), 0);
    const std::string dir = Get("d/DIRS/DIR1");
    filespec_line = dir.substr(0, dir.find("\r\n"));
    EXPECT_TRUE(Exists(std::string("d/DIRS/") + c.backup));
  } else {
    filespec_line =
        WorkItem::Parse(WorkItem::Line("D:\\HDR\\", c.config, 1, "D:\\DIRS\\DIR1")).FilespecLine();
  }
  EXPECT_EQ(filespec_line, std::string("%D:\\HDR\\") + c.header);

  EXPECT_EQ(RunKalvo30(host_->platform(), std::string(c.config) + "/B"), 0);
  EXPECT_EQ(Text(4, 23, 4), c.screen);
  EXPECT_NE(Get(std::string("d/HDR/") + c.header).find("@X1E"), std::string::npos)
      << "no header file " << c.header << " in the conference's colours";
  EXPECT_TRUE(Exists(c.backup));
  EXPECT_EQ(NonDosNames("."), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigNames,
    ::testing::Values(NameCase{"CONF0012.CFG", "KLV0012.001", "DBKP0012.001", "CONF0012.COL",
                               "0012"},
                      NameCase{"CONF01.CFG", "KLV01.001", "DBKP01.001", "CONF01.COL", "01.C"},
                      NameCase{"CONF001.CFG", "KLV001.001", "DBKP001.001", "CONF001.COL", "001."},
                      NameCase{"CONF1.CFG", "KLV1.001", "DBKP1.001", "CONF1.COL", "1.CF"},
                      NameCase{"BOARD.CFG", "KLVD.001", "DBKPD.001", "BOARD.COL", "D.CF"}),
    [](const auto& info) {
      std::string name = info.param.config;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace kalvo
