// An OUTFILE that names one of the run's own inputs, in whatever spelling,
// is refused: the input stays as it was and no list is made.
#include <filesystem>

#include "list_fixture.h"

namespace kalvo::testing {
namespace {

// One run whose OUTFILE leads, by its own name, a drive, a link or the work name, to a file that
// the same run reads.
struct SameFileCase {
  const char* name;
  std::string config;
  // Always the real file whose bytes must survive, so it can differ from the name in the message:
  // through KLVLINK the input is LIST.TXT.
  const char* input;  ///< the file that the OUTFILE names
  std::string message;
};

// Both names are expected as the run was given them, not resolved, so "C:\dir1" keeps its drive
// and lower case.
std::string Refusal(const std::string& outfile, const std::string& input) {
  return "KLVLIST ERROR: OUTFILE(" + outfile + ") is also an INPUT file (" + input +
         ")! Refused...";
}

std::vector<SameFileCase> SameFileCases() {
  const std::string dir_lines = Lines({"OUTFILE=C:\\dir1", "DIR1"});
  return {
      {"TheConfigurationFile", Lines({"OUTFILE=klvlist.cfg", "DIR1"}), "KLVLIST.CFG",
       Refusal("klvlist.cfg", "KLVLIST.CFG")},
      {"ADirFileThroughItsDrive", dir_lines, "DIR1", Refusal("C:\\dir1", "DIR1")},
      {"ADirFileThroughALink", Lines({"OUTFILE=LINK1", "DIR1"}), "DIR1", Refusal("LINK1", "DIR1")},
      {"TheTopFile", Lines({"OUTFILE=TOP.TXT", "TOPFILE=top.txt", "DIR1"}), "TOP.TXT",
       Refusal("TOP.TXT", "top.txt")},
      {"ACopiedFile", Lines({"OUTFILE=LIST.TXT", "DIR1", "/M:list.txt"}), "LIST.TXT",
       Refusal("LIST.TXT", "list.txt")},
      {"AHeaderFile", Lines({"OUTFILE=KLV0000.001", "DIR2"}), "KLV0000.001",
       Refusal("KLV0000.001", "KLV0000.001")},
      {"AHeaderFileThroughALink", Lines({"OUTFILE=LIST.TXT", "DIR3"}), "LIST.TXT",
       Refusal("LIST.TXT", "KLVLINK")},
      // The new list, which the run holds locked, does not open as an input.
      {"TheNewListUnderItsWorkName", Lines({"OUTFILE=LIST.TXT", "DIR1", "list.txt.new"}),
       "LIST.TXT", Refusal("LIST.TXT", "list.txt.new")},
      {"TheNewListCopied", Lines({"OUTFILE=LIST.TXT", "DIR1", "/M:LIST.TXT.NEW"}), "LIST.TXT",
       Refusal("LIST.TXT", "LIST.TXT.NEW")},
  };
}

class OutfileTest : public ListBuildTest, public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(OutfileTest, AnOutfileThatIsAnInputIsRefused) {
  const SameFileCase& c = GetParam();
  // Makes C:\dir1 and plain DIR1 the same file.
  host_->files.MapDrive('C', root_);
  Put("DIR1", Lines({"L1"}));
  Put("DIR2", Lines({"%KLV0000.001", "L2"}));
  Put("KLV0000.001", Lines({"Header"}));
  Put("TOP.TXT", Lines({"Top"}));
  Put("LIST.TXT", Lines({"Old list"}));
  std::filesystem::create_symlink(Host("DIR1"), Host("LINK1"));
  // The name starts with KLV so that DIR3's "%KLVLINK" line counts as a header filespec.
  std::filesystem::create_symlink(Host("LIST.TXT"), Host("KLVLINK"));
  Put("DIR3", Lines({"%KLVLINK", "L3"}));
  // Written before the snapshot below, because in one case the configuration is itself the input
  // compared.
  Put("KLVLIST.CFG", c.config);
  const std::string input_before = Get(c.input);

  ListBuilder builder(host_->platform());
  EXPECT_EQ(builder.Run("KLVLIST.CFG"), ListBuilder::kExitAborted);

  // The message may wrap at column 80.
  std::string shown;
  // A full row is joined to the next without a line end. Two 11-character names make an
  // 83-character message, so its last three dots land on the next row.
  for (const std::string& row : ScreenLines()) shown += row.size() == 80 ? row : row + "\n";
  EXPECT_TRUE(shown.ends_with(c.message + "\nProgram: KLVList  ABORTED...\n")) << shown;
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Get(c.input), input_before);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, OutfileTest, ::testing::ValuesIn(SameFileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvo::testing
