// The writing programs on a DIR file that is one line of 64 MB without a
// line end: each stays within 16 MB of memory, and the programs that copy
// the line copy every byte of it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace kalvo {
namespace {

constexpr long kLineBytes = 64L << 20;
constexpr long kMemoryLimitKb = 16L << 10;
// The entry at the start of the line: its size ends in column 21.
const std::string kEntryStart = "FILE.ZIP          100  01-02-94  ";
const std::string kConfig = "Board\r\nMENU,HEADS\\\r\n1,DIR1,000000000000,0,0,One\r\n";
const std::string kListSettings = "OUTFILE=LIST.TXT\r\nDIR1\r\n";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizers' own memory comes on top
#else
constexpr bool kSanitized = false;
#endif

class LongLineMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream dir(board_ / "DIR1", std::ios::binary);
    dir << kEntryStart;
    const std::string block(1 << 20, 'x');
    for (long written = 0; written < kLineBytes; written += block.size()) dir << block;
    dir.close();
    board_.Put("CONF0012.CFG", kConfig);
    board_.Put("KLVLIST.CFG", kListSettings);
    board_.MakeFolder("HEADS");
  }
  /// The memory limit: 16 MB, above what a run on a small file takes when
  /// the sanitizers are in.
  long LimitKb(const std::string& program, const std::vector<std::string>& small_args,
               const std::string& input) {
    if (!kSanitized) return kMemoryLimitKb;
    TempFolder small;
    small.Put("DIR1", kEntryStart + "\r\n");
    small.Put("CONF0012.CFG", kConfig);
    small.Put("KLVLIST.CFG", kListSettings);
    small.MakeFolder("HEADS");
    return Run(small.path(), program, small_args, input).peak_rss_kb + kMemoryLimitKb;
  }
  static ProgramEnd Run(const std::string& folder, const std::string& program,
                        std::vector<std::string> args, const std::string& input) {
    args.insert(args.begin(), program);
    return RunProgram(ProgramStart(SuiteCommand(args)).In(folder).Input(input));
  }
  /// The file holds `prefix`, then the long line and CR LF, read in blocks.
  bool HoldsTheLine(const std::string& rel, const std::string& prefix) {
    std::ifstream in(board_ / rel, std::ios::binary);
    std::string start(prefix.size() + kEntryStart.size(), '\0');
    if (!in.read(start.data(), static_cast<std::streamsize>(start.size()))) return false;
    if (start != prefix + kEntryStart) return false;
    std::string block(1 << 16, '\0');
    long xs = 0;
    std::string tail;
    while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
      std::string_view got(block.data(), static_cast<std::size_t>(in.gcount()));
      std::size_t other = got.find_first_not_of('x');
      if (other != std::string_view::npos) {
        xs += static_cast<long>(other);
        tail.append(got.substr(other));
        if (tail.size() > 2) return false;
      } else if (!tail.empty()) {
        return false;
      } else {
        xs += static_cast<long>(got.size());
      }
    }
    return xs == kLineBytes && tail == "\r\n";
  }

  TempFolder board_;
};

struct ProgramCase {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  std::string input;
  const char* copy;    ///< the file that holds the copied line
  std::string before;  ///< what stands in that file before it
};

// The generator scans the line and backs it up (/B), the list builder
// copies it into the list, the inserter puts its filespec line above it.
TEST_F(LongLineMemoryTest, StaysWithin16MegabytesAndCopiesEveryByte) {
  const ProgramCase cases[] = {
      {"generator", "kalvo30", {"CONF0012.CFG/F/B"}, "", "DBKP0012.001", ""},
      {"list builder", "klvlist", {"KLVLIST.CFG"}, "", "LIST.TXT", ""},
      {"inserter", "kvinclud", {}, " 9999\r", "DIR1", "%HEADS\\KLV0012.001\r\n"},
  };
  for (const ProgramCase& c : cases) {
    const ProgramEnd end = Run(board_.path(), c.program, c.args, c.input);
    ASSERT_TRUE(end.ExitedByItself()) << c.name << end.why_not;
    EXPECT_EQ(end.status, 0) << c.name;
    EXPECT_LT(end.peak_rss_kb, LimitKb(c.program, c.args, c.input)) << c.name;
    EXPECT_TRUE(HoldsTheLine(c.copy, c.before)) << c.name;
  }
  EXPECT_NE(board_.Get("CONF0012.CFG").find("1,DIR1,"), std::string::npos);
}

}  // namespace
}  // namespace kalvo
