// Every program on bad bytes in the files it reads: binary garbage, NUL
// bytes, lone CR and LF line ends, a Ctrl-Z in the middle, a line of 1 MB,
// lines of only commas, numbers of 400 digits, names DOS cannot hold, and
// paths that loop through symbolic links. Each run ends by itself within
// its time (no hang), not by a signal (no crash), with a message when its
// status is not 0, and leaves every file it does not write as it was; the
// lines a program copies arrive whole.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "robustness/known_faults.h"
#include "robustness/program_run.h"
#include "support/temp_folder.h"

namespace kalvo::robustness {
namespace {

std::string Garbage() {
  std::mt19937 random(15);
  std::string bytes(64 * 1024, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

const std::string kMegabyteLine(1 << 20, 'A');
const std::string kDigits400(400, '9');

// DIR file lines: an entry, a description, and the bad bytes between them.
std::string DirFile(const std::string& middle) {
  return "NEWGAME.ZIP     12345  01-02-26  A new game\r\n" + middle +
         "\r\nLASTGAME.ZIP    54321  01-03-26  The last entry\r\n";
}

// The lines of a file as the programs read them.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') {
      line += bytes[i];
      continue;
    }
    lines.push_back(line);
    line.clear();
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  if (!line.empty() && line != "\x1A") lines.push_back(line);
  return lines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

struct Case {
  const char* name;
  const char* program;
  std::vector<std::string> args;
  std::string input;
  /// The bad file: its path in the board and its bytes. Every board also
  /// has PCB\LOOP, a symbolic link to itself.
  std::string path;
  std::string bytes;
  /// What else the run must show; `before` is the board before the run.
  std::function<void(const std::string& board, const std::map<std::string, std::string>& before,
                     const ProgramRun& run)>
      check;
  /// The files the program writes (paths starting so), which may change.
  std::vector<std::string> writes;
  /// Set when the case shows a fault fixed elsewhere.
  const char* known = nullptr;
};

// The generator's copy of the configuration file keeps every line that is
// no directory record.
void ConfigLinesKept(const std::string& board, const std::map<std::string, std::string>& before,
                     const ProgramRun& run) {
  std::vector<std::string> now = Lines(ReadWholeFile(board + "/CONF0012.CFG"));
  for (const std::string& line : Lines(before.at("CONF0012.CFG"))) {
    if (std::count(line.begin(), line.end(), ',') >= 5 && line[0] != ';') continue;
    EXPECT_TRUE(Contains(now, line)) << "config line lost: " << line.substr(0, 60) << "\n"
                                     << run.output;
  }
}

// The inserter keeps every line from the first entry on, and the backup
// holds the old file byte for byte.
void DirLinesKept(const std::string& board, const std::map<std::string, std::string>& before,
                  const ProgramRun& run) {
  const std::string& old = before.at("PCB/GAMES/DIR2");
  EXPECT_EQ(ReadWholeFile(board + "/PCB/GAMES/DBKP0012.002"), old) << run.output;
  std::vector<std::string> now = Lines(ReadWholeFile(board + "/PCB/GAMES/DIR2"));
  std::vector<std::string> lines = Lines(old);
  auto first = std::find_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("NEWGAME.ZIP"); });
  ASSERT_NE(first, lines.end());
  std::vector<std::string> kept(first, lines.end());
  ASSERT_GE(now.size(), kept.size());
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), now.end() - kept.size())) << "DIR lines lost\n"
                                                                             << run.output;
}

// The list builder copies the DIR file's lines into the list.
void ListHoldsLongLine(const std::string& board, const std::map<std::string, std::string>&,
                       const ProgramRun& run) {
  EXPECT_NE(ReadWholeFile(board + "/PCB/GEN/ALLFILES.TXT").find("\r\n" + kMegabyteLine + "\r\n"),
            std::string::npos)
      << run.output.substr(0, 2000);
}

void ViewerShowsLongLine(const std::string&, const std::map<std::string, std::string>&,
                         const ProgramRun& run) {
  EXPECT_NE(run.output.find(kMegabyteLine), std::string::npos);
}

// A record number that reads as no finite number is written back as a
// number in range, not as the result of an unchecked conversion.
void NumberInRange(const std::string& board, const std::map<std::string, std::string>&,
                   const ProgramRun& run) {
  EXPECT_EQ(ReadWholeFile(board + "/CONF0012.CFG").find("-2147483648,"), std::string::npos)
      << run.output;
}

// A line of 64 MB without a line end: the program's memory stays bounded
// (16 MB), whatever the line's length. The sanitizers' own memory makes
// the figure meaningless in their build. Cases name it by a marker, made
// into the line only in the test that uses it: every test process builds
// the whole table.
const std::string kHugeLine = "<a line of 64 MB>";
const std::string& HugeLine() {
  static const std::string line(64 << 20, 'A');
  return line;
}
void MemoryBounded(const std::string&, const std::map<std::string, std::string>&,
                   const ProgramRun& run) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "memory is not measured under the sanitizers";
#endif
  EXPECT_LT(run.max_rss_kb, 16 * 1024) << "kB held";
}

const std::vector<std::string> kGeneratorWrites = {"CONF0012.CFG", "PCB/HEADS/", "PCB/GEN/DIR0012",
                                                   "NEWCFG"};
const std::vector<std::string> kInserterWrites = {"KALVO.INC", "PCB/GAMES/", "PCB/MAIN/"};
const std::vector<std::string> kListWrites = {"PCB/GEN/ALLFILES.TXT"};

std::string Config(const std::string& record) {
  return "Kalvo Example BBS Games\r\nC:\\PCB\\GEN\\DIR0012,C:\\PCB\\HEADS\\\r\n"
         "1,C:\\PCB\\GAMES\\DIR1,000000000000,0,0,Action\r\n" +
         record + "\r\n;S\r\n";
}

std::string ListConfig(const std::string& entries) {
  return "BBSNAME=Kalvo Example BBS\r\nPAGEBRK=60\r\nOUTFILE=C:\\PCB\\GEN\\ALLFILES.TXT\r\n" +
         entries + "\r\n";
}

const std::vector<std::string> kGen = {"kalvo30", "CONF0012.CFG"};
const std::vector<std::string> kIns = {"kvinclud"};
const std::vector<std::string> kList = {"klvlist", "KLVLIST.CFG"};

std::vector<Case> Cases() {
  const std::string bad_name = "C:\\PCB\\GAMES\\DI<R>|?*.\"X\"";
  const std::string loop = "C:\\PCB\\LOOP\\DIR1";
  return {
      // kalvo30: the configuration file, a DIR file, the colour file.
      {"GeneratorGarbageConfig", "kalvo30", kGen, "", "CONF0012.CFG", Garbage(), nullptr,
       kGeneratorWrites},
      {"GeneratorNulConfig", "kalvo30", kGen, "", "CONF0012.CFG",
       Config(std::string("2,C:\\PCB\\GAMES\\DIR2\0,0\0,0,0,Nul\0desc", 37)), ConfigLinesKept,
       kGeneratorWrites},
      {"GeneratorLoneEndsConfig", "kalvo30", kGen, "", "CONF0012.CFG",
       "Board\rC:\\PCB\\GEN\\DIR0012,C:\\PCB\\HEADS\\\n;Mtext\r;B\n"
       "2,C:\\PCB\\GAMES\\DIR2,000000000000,0,0,Lone\r",
       ConfigLinesKept, kGeneratorWrites},
      {"GeneratorCtrlZConfig", "kalvo30", kGen, "", "CONF0012.CFG", Config(";Mbefore\x1A after"),
       ConfigLinesKept, kGeneratorWrites},
      {"GeneratorMegabyteConfigLine", "kalvo30", kGen, "", "CONF0012.CFG",
       Config(";;" + kMegabyteLine), ConfigLinesKept, kGeneratorWrites},
      {"GeneratorCommaConfig", "kalvo30", kGen, "", "CONF0012.CFG", Config(",,,,,,,,,,,,"),
       ConfigLinesKept, kGeneratorWrites},
      {"Generator400Digits", "kalvo30", kGen, "", "CONF0012.CFG",
       Config(kDigits400 + ",C:\\PCB\\GAMES\\DIR2," + kDigits400 + "," + kDigits400 + "," +
              kDigits400 + ",Big"),
       ConfigLinesKept, kGeneratorWrites},
      {"GeneratorNanNumber", "kalvo30", kGen, "", "CONF0012.CFG",
       Config("0E9999,C:\\PCB\\GAMES\\DIR2,000000000000,0,0,Nan"), NumberInRange, kGeneratorWrites},
      {"GeneratorBadName", "kalvo30", kGen, "", "CONF0012.CFG",
       Config("2," + bad_name + ",000000000000,0,0,Bad name"), ConfigLinesKept, kGeneratorWrites},
      {"GeneratorLinkLoop", "kalvo30", kGen, "", "CONF0012.CFG",
       Config("2," + loop + ",000000000000,0,0,Loop"), ConfigLinesKept, kGeneratorWrites},
      {"GeneratorGarbageDir", "kalvo30", kGen, "", "PCB/GAMES/DIR1", Garbage(), nullptr,
       kGeneratorWrites},
      {"GeneratorMegabyteDirLine", "kalvo30", kGen, "", "PCB/GAMES/DIR1", DirFile(kMegabyteLine),
       nullptr, kGeneratorWrites},
      {"GeneratorHugeDirLine", "kalvo30", kGen, "", "PCB/GAMES/DIR1", kHugeLine, MemoryBounded,
       kGeneratorWrites},
      {"GeneratorGarbageColours", "kalvo30", kGen, "", "CONF0012.COL", Garbage(), nullptr,
       kGeneratorWrites},
      // kvinclud: a DIR file it rewrites, the configuration file it reads.
      {"InserterGarbageDir", "kvinclud", kIns, " 0012\r", "PCB/GAMES/DIR2", DirFile(Garbage()),
       DirLinesKept, kInserterWrites},
      {"InserterNulDir", "kvinclud", kIns, " 0012\r", "PCB/GAMES/DIR2",
       DirFile(std::string("NUL\0.ZIP     1  01-02-26  x\0y", 28)), DirLinesKept, kInserterWrites},
      {"InserterLoneEndsDir", "kvinclud", kIns, " 0012\r", "PCB/GAMES/DIR2",
       DirFile("a\rb\nc\r\r\n\n"), DirLinesKept, kInserterWrites},
      {"InserterCtrlZDir", "kvinclud", kIns, " 0012\r", "PCB/GAMES/DIR2",
       DirFile("before\x1A after\r\n\x1A"), DirLinesKept, kInserterWrites},
      {"InserterMegabyteDirLine", "kvinclud", kIns, " 0012\r", "PCB/GAMES/DIR2",
       DirFile(kMegabyteLine), DirLinesKept, kInserterWrites},
      {"InserterHugeDirLine", "kvinclud", kIns, " 0012\r", "PCB/GAMES/DIR2", kHugeLine,
       MemoryBounded, kInserterWrites},
      {"InserterCommaDir", "kvinclud", kIns, " 0012\r", "PCB/GAMES/DIR2", DirFile(",,,,,,,,"),
       DirLinesKept, kInserterWrites},
      {"InserterCommaAnswer", "kvinclud", kIns, ",,,,\r\r", "PCB/GAMES/DIR2", DirFile(""), nullptr,
       kInserterWrites},
      {"Inserter400DigitAnswer", "kvinclud", kIns, kDigits400.substr(0, 40) + "\r",
       "PCB/GAMES/DIR2", DirFile(""), nullptr, kInserterWrites},
      {"InserterGarbageConfig", "kvinclud", kIns, " 0012\r", "CONF0012.CFG", Garbage(), nullptr,
       kInserterWrites},
      {"InserterBadName", "kvinclud", kIns, " 0012\r", "CONF0012.CFG",
       Config("2," + bad_name + ",000000000000,0,0,Bad name"), nullptr, kInserterWrites},
      {"InserterLinkLoop", "kvinclud", kIns, " 0012\r", "CONF0012.CFG",
       Config("2," + loop + ",000000000000,0,0,Loop"), nullptr, kInserterWrites},
      // klvlist: its configuration file and a DIR file it copies.
      {"ListGarbageConfig", "klvlist", kList, "", "KLVLIST.CFG", Garbage(), nullptr, kListWrites},
      {"ListNulConfig", "klvlist", kList, "", "KLVLIST.CFG",
       ListConfig(std::string("C:\\PCB\\GAMES\\DIR1\0x", 19)), nullptr, kListWrites},
      {"ListLoneEndsConfig", "klvlist", kList, "", "KLVLIST.CFG",
       "OUTFILE=C:\\PCB\\GEN\\ALLFILES.TXT\rHEADERS=NO\nC:\\PCB\\GAMES\\DIR1\r", nullptr,
       kListWrites},
      {"ListCommaConfig", "klvlist", kList, "", "KLVLIST.CFG", ListConfig(",,,,,,,"), nullptr,
       kListWrites},
      {"List400DigitPageLength", "klvlist", kList, "", "KLVLIST.CFG",
       "PAGEBRK=" + kDigits400 + "\r\n" + ListConfig("C:\\PCB\\GAMES\\DIR1"), nullptr, kListWrites},
      {"ListBadName", "klvlist", kList, "", "KLVLIST.CFG", ListConfig(bad_name), nullptr,
       kListWrites},
      {"ListLinkLoop", "klvlist", kList, "", "KLVLIST.CFG", ListConfig(loop), nullptr, kListWrites},
      {"ListGarbageDir", "klvlist", kList, "", "PCB/GAMES/DIR1", Garbage(), nullptr, kListWrites},
      {"ListCtrlZDir", "klvlist", kList, "", "PCB/GAMES/DIR1", DirFile("a\x1A b\r\n\x1A"), nullptr,
       kListWrites},
      {"ListMegabyteDirLine", "klvlist", kList, "", "PCB/GAMES/DIR1", DirFile(kMegabyteLine),
       ListHoldsLongLine, kListWrites},
      // kvview: the file it shows, and names it is given.
      {"ViewerGarbage", "kvview", {"kvview", "SHOW.TXT"}, "", "SHOW.TXT", Garbage(), nullptr, {}},
      {"ViewerNulLoneEndsCtrlZ",
       "kvview",
       {"kvview", "SHOW.TXT"},
       "",
       "SHOW.TXT",
       std::string("a\0b\rc\nd\x1A"
                   "e@X\0F@X",
                   14),
       nullptr,
       {}},
      {"ViewerMegabyteLine",
       "kvview",
       {"kvview", "SHOW.TXT"},
       "",
       "SHOW.TXT",
       kMegabyteLine,
       ViewerShowsLongLine,
       {}},
      {"ListHugeDirLine", "klvlist", kList, "", "PCB/GAMES/DIR1", kHugeLine, MemoryBounded,
       kListWrites},
      {"ViewerBadName", "kvview", {"kvview", bad_name}, "", "SHOW.TXT", "x", nullptr, {}},
      {"ViewerLinkLoop", "kvview", {"kvview", "PCB/LOOP/DIR1"}, "", "SHOW.TXT", "x", nullptr, {}},
  };
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class BadInputTest : public ::testing::TestWithParam<Case> {};

TEST_P(BadInputTest, EndsCleanlyAndKeepsWhatItDoesNotWrite) {
  const Case& c = GetParam();
  TempFolder folder;
  const std::string board = folder.path() + "/board";
  CopyExampleBoard(board);
  std::filesystem::create_directories(std::filesystem::path(board + "/" + c.path).parent_path());
  // A link to itself: every look at it or through it fails with a loop.
  std::filesystem::create_symlink("LOOP", board + "/PCB/LOOP");
  std::ofstream(board + "/" + c.path, std::ios::binary)
      << (c.bytes == kHugeLine ? HugeLine() : c.bytes);
  const std::map<std::string, std::string> before = FolderFiles(board);
  ProgramRun run = RunProgram(board, c.args, c.input, 20);

  ASSERT_FALSE(run.timed_out) << c.program << " did not end within 20 s";
  ASSERT_EQ(run.signal, 0) << c.program << " died of signal " << run.signal;
  EXPECT_TRUE(run.status == 0 || !run.output.empty())
      << "status " << run.status << " and no message";
  const std::map<std::string, std::string> after = FolderFiles(board);
  for (const auto& [path, bytes] : before) {
    bool written = std::any_of(c.writes.begin(), c.writes.end(),
                               [&](const std::string& w) { return path.starts_with(w); });
    if (written) continue;
    auto now = after.find(path);
    EXPECT_TRUE(now != after.end() && now->second == bytes) << path << " changed or lost";
  }
  if (c.check == nullptr) return;
  if (c.known == nullptr) {
    c.check(board, before, run);
    return;
  }
  // A known fault: the check is expected to fail until its fix lands.
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    c.check(board, before, run);
  }
  if (results.size() == 0) FAIL() << "known fault fixed, remove its mark: " << c.known;
  GTEST_SKIP() << "known fault: " << c.known;
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, BadInputTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalvo::robustness
