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

#include "platform/keyboard/keys.h"
#include "robustness/board_runs.h"
#include "robustness/known_faults.h"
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
  /// Files the board needs for the program to reach the bad one, written
  /// before it.
  std::vector<std::pair<std::string, std::string>> also = {};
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
  EXPECT_LT(run.peak_rss_kb, 16 * 1024) << "kB held";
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

// A DIR file that a loop of links keeps out of reach counts as missing:
// the run goes on to its end, it does not stop as on an internal error.
void LoopIsMissing(const std::string& board, const std::map<std::string, std::string>& before,
                   const ProgramRun& run) {
  ConfigLinesKept(board, before, run);
  EXPECT_EQ(run.output.find("Internal error"), std::string::npos) << run.output;
  EXPECT_NE(ReadWholeFile(board + "/CONF0012.CFG"), before.at("CONF0012.CFG"))
      << "the run did not reach its end\n"
      << run.output;
}

// kvconfig: the CNAMES block of the main board, `other` on every line it
// does not use.
std::string Cnames(const std::string& name, const std::string& list_path,
                   const std::string& other = "") {
  std::string text;
  for (int n = 1; n <= 33; ++n) {
    std::string line = other;
    if (n == 1) line = name;
    if (n == 15) line = "C:\\PCB\\MAIN\\UPLOADS";
    if (n == 30) line = "C:\\PCB\\GEN\\DIR0000";
    if (n == 31) line = list_path;
    text += line + "\r\n";
  }
  return text;
}

const std::string kMainList = "C:\\PCB\\MAIN\\DIR.LST";

// Every CR LF of `text` in turn a lone CR and a lone LF. Built anew rather
// than replaced in place, which GCC 12 mistakes for an overflow.
std::string LoneEnds(const std::string& text) {
  std::string ends;
  bool cr = true;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, 2, "\r\n") != 0) {
      ends += text[at];
      continue;
    }
    ends += cr ? '\r' : '\n';
    cr = !cr;
    ++at;
  }
  return ends;
}

// One 96-byte record of a directory list file.
std::string DirListRecord(std::string path, std::string description) {
  path.resize(30, ' ');
  description.resize(35, ' ');
  return path + std::string(30, ' ') + description + " ";
}

// The main board's configuration file, when kvconfig wrote it: the menu
// line ends in the header path typed, and records numbered 1, 2, 3 ...
// follow, each never scanned. No byte of what it read or was typed splits
// a line.
void ConfigRecordsWhole(const std::string& board, const std::map<std::string, std::string>& before,
                        const ProgramRun& run) {
  const std::string bytes = ReadWholeFile(board + "/CONF0000.CFG");
  if (bytes == before.at("CONF0000.CFG")) return;
  std::vector<std::string> lines = Lines(bytes);
  ASSERT_GE(lines.size(), 2u) << run.output;
  EXPECT_TRUE(lines[1].ends_with(",C:\\PCB\\HEADS\\")) << lines[1].substr(0, 80);
  for (std::size_t i = 2; i < lines.size(); ++i) {
    EXPECT_TRUE(lines[i].starts_with(std::to_string(i - 1) + ",") &&
                lines[i].find(",000000000000,0,0,") != std::string::npos)
        << "line " << i + 1 << ": " << lines[i].substr(0, 80);
  }
}

void ConfigHoldsLongName(const std::string& board, const std::map<std::string, std::string>& before,
                         const ProgramRun& run) {
  ConfigRecordsWhole(board, before, run);
  EXPECT_TRUE(ReadWholeFile(board + "/CONF0000.CFG").ends_with(kMegabyteLine + " UPLOADS\r\n"));
}

// kvcolors saved a whole colour file: its two first lines, the switches,
// and the eleven key lines, each with a code of two upper-case hex digits.
void ColoursSavedWhole(const std::string& board, const std::map<std::string, std::string>&,
                       const ProgramRun& run) {
  std::vector<std::string> lines = Lines(ReadWholeFile(board + "/CONF0012.COL"));
  ASSERT_GE(lines.size(), 13u) << run.output;
  EXPECT_TRUE(lines[0].starts_with("Created by KVColor ")) << lines[0];
  EXPECT_EQ(lines[1], "KALVO13");
  std::size_t at = 2;
  if (lines[at] == "CLEAR ") ++at;
  if (lines[at] == "NOBOXCHAR") ++at;
  ASSERT_EQ(lines.size(), at + 11);
  for (const char* key : {"BOXTOP", "BBSNAME", "BOXTITLES", "DIRNUMBER", "DESCRIPTION", "FILES",
                          "BYTES", ";M", ";S", "BOXBOTTOM", "TOTALS"}) {
    const std::string& line = lines[at++];
    const std::string start = std::string(key) + "=@X";
    auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    EXPECT_TRUE(line.size() == start.size() + 2 && line.starts_with(start) &&
                hex(line[line.size() - 2]) && hex(line.back()))
        << line.substr(0, 60);
  }
}

// klvupd3's version-3 file has a line for every line of the version-2
// one: lines 1 and 2, the comments and lines without a path field as they
// stood, a record line never scanned for each other one. A version-2 file that is still there is
// unchanged, and the run says it failed.
void Version2LinesKept(const std::string& board, const std::map<std::string, std::string>& before,
                       const ProgramRun& run) {
  const std::vector<std::string> old = Lines(before.at("CONF012.CFG"));
  if (std::filesystem::exists(board + "/CONF012.CFG")) {
    EXPECT_EQ(ReadWholeFile(board + "/CONF012.CFG"), before.at("CONF012.CFG"));
    EXPECT_NE(run.status, 0) << "a version-2 file kept after a run with status 0";
    return;
  }
  const std::vector<std::string> now = Lines(ReadWholeFile(board + "/CONF0012.CFG"));
  ASSERT_EQ(now.size(), old.size()) << run.output;
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (i < 2 || old[i].starts_with(";") || std::count(old[i].begin(), old[i].end(), ',') < 2) {
      EXPECT_EQ(now[i], old[i]) << "line " << i + 1;
    } else {
      EXPECT_NE(now[i].find(",000000000000,0,0,"), std::string::npos) << now[i].substr(0, 80);
    }
  }
}

// The converted batch file has as many lines as the old one, each whole
// (a line grows by the digit a configuration file name gains).
void BatchLinesKept(const std::string& board, const std::map<std::string, std::string>& before,
                    const ProgramRun& run) {
  const std::vector<std::string> old = Lines(before.at("HEADS.BAT"));
  const std::vector<std::string> now = Lines(ReadWholeFile(board + "/HEADS.BAT"));
  ASSERT_EQ(now.size(), old.size()) << run.output;
  for (std::size_t i = 0; i < old.size(); ++i) {
    EXPECT_TRUE(now[i].size() == old[i].size() || now[i].size() == old[i].size() + 1)
        << "line " << i + 1;
  }
}

void BatchHoldsLongLine(const std::string& board, const std::map<std::string, std::string>&,
                        const ProgramRun& run) {
  EXPECT_NE(ReadWholeFile(board + "/HEADS.BAT").find("KALVO30 CONF0012.CFG/B " + kMegabyteLine),
            std::string::npos)
      << run.output.substr(0, 2000);
}

// A header path and a batch file name that loop through links: the batch
// file is not found, as a missing one, and the header folder holds no
// file to rename.
void UpgradeLoopIsMissing(const std::string&, const std::map<std::string, std::string>&,
                          const ProgramRun& run) {
  EXPECT_NE(run.output.find("No [C:\\PCB\\LOOP\\HEADS.BAT] file found"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("FAILED"), std::string::npos) << run.output;
}

// A DRIVES.CFG line with a NUL is refused at start-up, naming the line and
// showing the NUL; the part before it alone would map the drive.
void NulDriveLineRefused(const std::string&, const std::map<std::string, std::string>&,
                         const ProgramRun& run) {
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("DRIVES.CFG line 1: \"C:=.<0x00>/elsewhere\""), std::string::npos)
      << run.output;
}

// An empty configuration file: the error on standard error says why in
// words, not only by its number.
void EndOfFileExplained(const std::string&, const std::map<std::string, std::string>&,
                        const ProgramRun& run) {
  EXPECT_NE(run.output.find("kvinclud: error 62 on CONF0012.CFG (Linux path "), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("it is empty or cut short"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("DOS error"), std::string::npos) << run.output;
}

const std::vector<std::string> kConfigWrites = {"CONF0000.CFG", "HEADS.BAT", "CFG.LST"};
const std::vector<std::string> kColourWrites = {"CONF", "KALVO.COL"};
const std::vector<std::string> kUpgradeWrites = {"CONF",       "HEADS.",    "KALVO.INC",
                                                 "PCB/GAMES/", "PCB/MAIN/", "PCB/HEADS/"};

// kvconfig: the main board only, its configuration file replaced, no
// HEADS.BAT. kvcolors: conference 12's colours loaded, saved over the
// file, the editor left. klvupd3: every step but the inserter's.
const std::string kConfigAnswers = "Kalvo Example BBS\r\rC:\\PCB\\HEADS\rY\rYN\r";
const std::string kConfigKeys = "0\r" + kConfigAnswers;
const std::string kColourKeys = keys::kF9 + "12\r" + keys::kF10 + "12\rY\x1bY";
const std::string kUpgradeKeys = "YYxYxNYx";
const std::string kVersion2Config =
    "Kalvo Example BBS\r\nC:\\PCB\\GEN\\DIR0012,C:\\PCB\\HEADS\\\r\n"
    "1,C:\\PCB\\GAMES\\DIR1,Action\r\n;SSubtotal\r\n2,C:\\PCB\\GAMES\\DIR2,Adventure\r\n";
const std::vector<std::pair<std::string, std::string>> kVersion2Board = {
    {"CONF012.CFG", kVersion2Config},
    {"HEADS.BAT", "@echo off\r\nkalvo20 conf012.cfg/b\r\n"},
    {"CONF012.COL", "BOXTOP=@X1F\r\n"}};
std::string Version2Config(const std::string& record) {
  return "Kalvo Example BBS\r\nC:\\PCB\\GEN\\DIR0012,C:\\PCB\\HEADS\\\r\n" + record + "\r\n";
}

const std::vector<std::string> kConfig = {"kvconfig"};
const std::vector<std::string> kColours = {"kvcolors"};
const std::vector<std::string> kUpgrade = {"klvupd3"};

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
       Config("2," + loop + ",000000000000,0,0,Loop"), LoopIsMissing, kGeneratorWrites},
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
      {"InserterEmptyConfig", "kvinclud", kIns, " 0012\r", "CONF0012.CFG", "", EndOfFileExplained,
       kInserterWrites},
      {"GeneratorNulDrives", "kalvo30", kGen, "", "DRIVES.CFG",
       std::string("C:=.\0/elsewhere\r\n", 17), NulDriveLineRefused, kGeneratorWrites},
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
      // kvconfig: CNAMES, a directory list file, the answers typed.
      {"ConfigGarbageCnames", "kvconfig", kConfig, kConfigKeys, "PCB/MAIN/CNAMES", Garbage(),
       ConfigRecordsWhole, kConfigWrites},
      {"ConfigNulCnames", "kvconfig", kConfig, kConfigKeys, "PCB/MAIN/CNAMES",
       Cnames(std::string("Main\0Board", 10), kMainList, std::string("\0\0x", 3)),
       ConfigRecordsWhole, kConfigWrites},
      {"ConfigLoneEndsCnames", "kvconfig", kConfig, kConfigKeys, "PCB/MAIN/CNAMES",
       LoneEnds(Cnames("Main Board", kMainList, "unused")), ConfigRecordsWhole, kConfigWrites},
      {"ConfigCtrlZCnames", "kvconfig", kConfig, kConfigKeys, "PCB/MAIN/CNAMES",
       Cnames("Main\x1A Board", kMainList, "before\x1A after") + "\x1A", ConfigRecordsWhole,
       kConfigWrites},
      {"ConfigMegabyteName", "kvconfig", kConfig, kConfigKeys, "PCB/MAIN/CNAMES",
       Cnames(kMegabyteLine, kMainList), ConfigHoldsLongName, kConfigWrites},
      {"ConfigHugeCnamesLine", "kvconfig", kConfig, kConfigKeys, "PCB/MAIN/CNAMES", kHugeLine,
       MemoryBounded, kConfigWrites},
      {"ConfigCommaCnames", "kvconfig", kConfig, kConfigKeys, "PCB/MAIN/CNAMES",
       Cnames(",,,,", ",,,,,,", ",,,"), ConfigRecordsWhole, kConfigWrites},
      {"ConfigBadName", "kvconfig", kConfig, kConfigKeys, "PCB/MAIN/CNAMES",
       Cnames("Main Board", bad_name), ConfigRecordsWhole, kConfigWrites},
      {"ConfigLinkLoop", "kvconfig", kConfig, kConfigKeys, "PCB/MAIN/CNAMES",
       Cnames("Main Board", "C:\\PCB\\LOOP\\DIR.LST"),
       [](const std::string&, const std::map<std::string, std::string>&, const ProgramRun& run) {
         // As for a list file that does not exist.
         EXPECT_NE(run.output.find("C:\\PCB\\LOOP\\DIR.LST ) ON OPEN: 53"), std::string::npos)
             << run.output;
       },
       kConfigWrites},
      {"ConfigGarbageDirList", "kvconfig", kConfig, kConfigKeys, "PCB/MAIN/DIR.LST", Garbage(),
       ConfigRecordsWhole, kConfigWrites},
      {"ConfigLineEndsDirList", "kvconfig", kConfig, kConfigKeys, "PCB/MAIN/DIR.LST",
       DirListRecord("C:\\PCB\\MAIN\\DIR1", "Files\r\n9,C:\\X,0,0") +
           DirListRecord("C:\\PCB\\MAIN\\D\rIR2", "lone\rCR and\nLF"),
       ConfigRecordsWhole, kConfigWrites},
      {"ConfigNulDirList", "kvconfig", kConfig, kConfigKeys, "PCB/MAIN/DIR.LST",
       std::string(96 * 3, '\0'), ConfigRecordsWhole, kConfigWrites},
      {"ConfigHugeDirList", "kvconfig", kConfig, kConfigKeys, "PCB/MAIN/DIR.LST", kHugeLine,
       MemoryBounded, kConfigWrites},
      {"ConfigLineEndInName", "kvconfig", kConfig,
       "0\rKalvo\nExample\x1A BBS\r" + kConfigAnswers.substr(18), "PCB/MAIN/DIR.LST",
       DirListRecord("C:\\PCB\\MAIN\\DIR1", "Files"), ConfigRecordsWhole, kConfigWrites},
      {"ConfigCommaAnswer", "kvconfig", kConfig, ",,,,\r" + kConfigKeys, "PCB/MAIN/DIR.LST",
       DirListRecord(",,,,", ",,,,,,"), ConfigRecordsWhole, kConfigWrites},
      {"Config400DigitAnswer", "kvconfig", kConfig,
       kDigits400.substr(0, 36) + "0000" + kConfigAnswers, "PCB/MAIN/DIR.LST",
       DirListRecord(kDigits400, kDigits400), ConfigRecordsWhole, kConfigWrites},
      {"ConfigGarbageDrives", "kvconfig", kConfig, kConfigKeys, "DRIVES.CFG", Garbage(), nullptr,
       kConfigWrites},
      // kvcolors: the colour file it loads, the keys it is given.
      {"ColoursGarbageFile", "kvcolors", kColours, kColourKeys, "CONF0012.COL", Garbage(),
       ColoursSavedWhole, kColourWrites},
      {"ColoursNulFile", "kvcolors", kColours, kColourKeys, "CONF0012.COL",
       std::string("BOXTOP=@X1\0F\r\nBBSNAME\0=@X1F\r\n\0CLEAR \0\r\nFILES=@X0A\0\r\n", 44),
       ColoursSavedWhole, kColourWrites},
      {"ColoursLoneEndsFile", "kvcolors", kColours, kColourKeys, "CONF0012.COL",
       "BOXTOP=@X1F\rBBSNAME=@X4E\nCLEAR \rNOBOXCHAR\nTOTALS=@X0F", ColoursSavedWhole,
       kColourWrites},
      {"ColoursCtrlZFile", "kvcolors", kColours, kColourKeys, "CONF0012.COL",
       "BOXTOP=@X1F\x1A\r\nBBSNAME=@X\x1A"
       "4E\r\n\x1A",
       ColoursSavedWhole, kColourWrites},
      {"ColoursMegabyteLine", "kvcolors", kColours, kColourKeys, "CONF0012.COL",
       "BOXTOP=@X1F" + kMegabyteLine + "\r\nCLEAR " + kMegabyteLine, ColoursSavedWhole,
       kColourWrites},
      {"ColoursHugeLine", "kvcolors", kColours, kColourKeys, "CONF0012.COL", kHugeLine,
       MemoryBounded, kColourWrites},
      {"ColoursCommaFile", "kvcolors", kColours, kColourKeys, "CONF0012.COL",
       ",,,,=,,,,\r\nBOXTOP=,,,,\r\n,,,,,,\r\n", ColoursSavedWhole, kColourWrites},
      {"Colours400Digits", "kvcolors", kColours, kColourKeys, "CONF0012.COL",
       "BOXTOP=@X" + kDigits400 + "\r\nFILES=" + kDigits400 + "\r\n", ColoursSavedWhole,
       kColourWrites},
      {"ColoursGarbageKeys", "kvcolors", kColours, Garbage(), "SHOW.TXT", "x", nullptr,
       kColourWrites},
      {"ColoursGarbageDrives", "kvcolors", kColours, kColourKeys, "DRIVES.CFG", Garbage(), nullptr,
       kColourWrites},
      // klvupd3: a version-2 configuration file, HEADS.BAT, the keys.
      {"UpgradeGarbageConfig", "klvupd3", kUpgrade, kUpgradeKeys, "CONF012.CFG", Garbage(),
       Version2LinesKept, kUpgradeWrites, nullptr, kVersion2Board},
      {"UpgradeNulConfig", "klvupd3", kUpgrade, kUpgradeKeys, "CONF012.CFG",
       Version2Config(std::string("1,C:\\PCB\\GAMES\\DIR1\0,Nul\0desc\r\n;\0", 34)),
       Version2LinesKept, kUpgradeWrites, nullptr, kVersion2Board},
      {"UpgradeLoneEndsConfig", "klvupd3", kUpgrade, kUpgradeKeys, "CONF012.CFG",
       LoneEnds(kVersion2Config), Version2LinesKept, kUpgradeWrites, nullptr, kVersion2Board},
      {"UpgradeCtrlZConfig", "klvupd3", kUpgrade, kUpgradeKeys, "CONF012.CFG",
       Version2Config(";before\x1A after\r\n1,C:\\PCB\\GAMES\\DIR1,A\x1A"), Version2LinesKept,
       kUpgradeWrites, nullptr, kVersion2Board},
      {"UpgradeMegabyteConfigLine", "klvupd3", kUpgrade, kUpgradeKeys, "CONF012.CFG",
       Version2Config(";" + kMegabyteLine + "\r\n1,C:\\PCB\\GAMES\\DIR1," + kMegabyteLine),
       Version2LinesKept, kUpgradeWrites, nullptr, kVersion2Board},
      {"UpgradeHugeConfigLine", "klvupd3", kUpgrade, kUpgradeKeys, "CONF012.CFG", kHugeLine,
       MemoryBounded, kUpgradeWrites, nullptr, kVersion2Board},
      {"UpgradeCommaConfig", "klvupd3", kUpgrade, kUpgradeKeys, "CONF012.CFG",
       Version2Config(",,,,,,\r\n,\r\n,,"), Version2LinesKept, kUpgradeWrites, nullptr,
       kVersion2Board},
      {"Upgrade400Digits", "klvupd3", kUpgrade, kUpgradeKeys, "CONF012.CFG",
       Version2Config(kDigits400 + ",C:\\PCB\\GAMES\\DIR1," + kDigits400), Version2LinesKept,
       kUpgradeWrites, nullptr, kVersion2Board},
      {"UpgradeBadName", "klvupd3", kUpgrade, kUpgradeKeys, "CONF012.CFG",
       Version2Config("1," + bad_name + ",Bad name"), Version2LinesKept, kUpgradeWrites, nullptr,
       kVersion2Board},
      {"UpgradeGarbageBatch", "klvupd3", kUpgrade, kUpgradeKeys, "HEADS.BAT", Garbage(),
       BatchLinesKept, kUpgradeWrites, nullptr, kVersion2Board},
      {"UpgradeNulLoneEndsCtrlZBatch", "klvupd3", kUpgrade, kUpgradeKeys, "HEADS.BAT",
       std::string("@echo\0off\rkalvo20 conf012.cfg/b\nrem \x1A x\r\n\x1A", 41), BatchLinesKept,
       kUpgradeWrites, nullptr, kVersion2Board},
      {"UpgradeMegabyteBatchLine", "klvupd3", kUpgrade, kUpgradeKeys, "HEADS.BAT",
       "kalvo20 conf012.cfg/b " + kMegabyteLine + "\r\n", BatchHoldsLongLine, kUpgradeWrites,
       nullptr, kVersion2Board},
      {"UpgradeHugeBatchLine", "klvupd3", kUpgrade, kUpgradeKeys, "HEADS.BAT", kHugeLine,
       MemoryBounded, kUpgradeWrites, nullptr, kVersion2Board},
      {"UpgradeLinkLoop", "klvupd3", kUpgrade,
       "YYxY"
       "C:\\PCB\\LOOP\\HEADS.BAT\r\rxY 9999\rxYx",
       "CONF012.CFG",
       "Kalvo Example "
       "BBS\r\nC:\\PCB\\GEN\\DIR0012,C:\\PCB\\LOOP\\\r\n1,C:\\PCB\\GAMES\\DIR1,Loop\r\n",
       UpgradeLoopIsMissing, kUpgradeWrites},
      {"UpgradeGarbageKeys", "klvupd3", kUpgrade, Garbage(), "SHOW.TXT", "x", nullptr,
       kUpgradeWrites, nullptr, kVersion2Board},
      {"UpgradeGarbageDrives", "klvupd3", kUpgrade, kUpgradeKeys, "DRIVES.CFG", Garbage(), nullptr,
       kUpgradeWrites, nullptr, kVersion2Board},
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
  for (const auto& [path, bytes] : c.also)
    std::ofstream(board + "/" + path, std::ios::binary) << bytes;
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
