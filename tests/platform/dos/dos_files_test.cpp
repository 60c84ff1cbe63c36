#include "platform/dos/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

#include "platform/dos/buffered_lines.h"
#include "scoped_time_zone.h"
#include "support/fault_seam.h"
#include "support/headless.h"
#include "support/other_program_lock.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

namespace kalvo {
namespace {

class DosFilesTest : public ::testing::Test {
 protected:
  DosFilesTest() : files(dir.path()) {}

  // Reads every line of a DOS file; the last element is the end code.
  std::vector<std::string> Lines(const std::string& dos_path) {
    std::unique_ptr<DosFile> file;
    std::vector<std::string> lines;
    int err = files.OpenRead(dos_path, &file);
    if (err != 0) return {"open error " + std::to_string(err)};
    std::string_view line;
    while ((err = file->ReadLineView(&line)) == dos::kOk) lines.emplace_back(line);
    if (err != dos::kInputPastEnd) lines.push_back("read error " + std::to_string(err));
    return lines;
  }

  TempFolder dir;
  DosFiles files;
};

TEST_F(DosFilesTest, ComponentsMatchWithoutRegardToCase) {
  dir.Put("DIRS/DIR1", "one\r\n");
  EXPECT_EQ(Lines("dirs\\dir1"), std::vector<std::string>{"one"});
  EXPECT_EQ(Lines("DiRs/Dir1"), std::vector<std::string>{"one"});
  EXPECT_EQ(Lines(".\\dirs\\..\\DIRS\\.\\dir1"), std::vector<std::string>{"one"});

  // A new file takes the name as spelled, in the directory as it exists.
  std::unique_ptr<DosFile> out;
  ASSERT_EQ(files.OpenWrite("dirs\\New.Txt", &out), 0);
  ASSERT_EQ(out->Close(), 0);
  EXPECT_TRUE(dir.Exists("DIRS/New.Txt"));
  EXPECT_TRUE(files.FileExists("DIRS\\NEW.TXT"));
  EXPECT_TRUE(files.DirectoryExists("dirs"));
  EXPECT_FALSE(files.DirectoryExists("dirs\\dir1"));
  EXPECT_FALSE(files.FileExists("dirs"));

  // Two names that differ only in case: the exact spelling, else the first
  // in sorted order.
  dir.Put("a.txt", "lower\r\n");
  dir.Put("A.TXT", "upper\r\n");
  EXPECT_EQ(Lines("a.txt"), std::vector<std::string>{"lower"});
  EXPECT_EQ(Lines("A.TXT"), std::vector<std::string>{"upper"});
  EXPECT_EQ(Lines("A.txt"), std::vector<std::string>{"upper"});
}

TEST_F(DosFilesTest, CachedFolderNamesFollowWhatTheProgramChanges) {
  // With the names of a folder kept, a look-up finds every spelling the
  // program itself made, renamed or removed since, as one without them.
  dir.Put("SUB/Old.Txt", "x");
  for (bool cached : {false, true}) {
    files.CacheFolderNames(cached);
    std::string host;
    ASSERT_EQ(files.ToHost("sub\\OLD.TXT", &host), 0);
    EXPECT_EQ(host, dir / "SUB/Old.Txt");
    ASSERT_EQ(files.ToHost("SUB\\NEW.TXT", &host), 0);  // not there yet
    EXPECT_EQ(host, dir / "SUB/NEW.TXT");
    std::unique_ptr<DosFile> file;
    ASSERT_EQ(files.OpenWrite("SUB\\new.txt", &file), 0);
    file.reset();
    ASSERT_EQ(files.ToHost("SUB\\NEW.TXT", &host), 0);
    EXPECT_EQ(host, dir / "SUB/new.txt");
    ASSERT_EQ(files.Rename("SUB\\NEW.TXT", "SUB\\Moved.TXT"), 0);
    ASSERT_EQ(files.ToHost("SUB\\NEW.TXT", &host), 0);
    EXPECT_EQ(host, dir / "SUB/NEW.TXT");
    ASSERT_EQ(files.Copy("sub\\old.txt", "SUB\\COPY.TXT"), 0);
    ASSERT_EQ(files.Replace("SUB\\COPY.TXT", "SUB\\moved.txt"), 0);
    ASSERT_EQ(files.ToHost("SUB\\MOVED.TXT", &host), 0);
    EXPECT_EQ(host, dir / "SUB/Moved.TXT");
    EXPECT_EQ(dir.Get("SUB/Moved.TXT"), "x");
    ASSERT_EQ(files.Delete("SUB\\MOVED.TXT"), 0);
    ASSERT_EQ(files.ToHost("SUB\\copy.txt", &host), 0);
    EXPECT_EQ(host, dir / "SUB/copy.txt");
    ASSERT_EQ(files.ToHost("SUB\\moved.txt", &host), 0);
    EXPECT_EQ(host, dir / "SUB/moved.txt");
    bool linked = false;
    ASSERT_EQ(files.LinkOrCopy("sub\\old.txt", "SUB\\linked.txt", &linked), 0);
    ASSERT_EQ(files.ToHost("SUB\\LINKED.TXT", &host), 0);
    EXPECT_EQ(host, dir / "SUB/linked.txt");
    ASSERT_EQ(files.Delete("SUB\\LINKED.TXT"), 0);
  }
}

TEST_F(DosFilesTest, FolderNamesKeptOnlyForTheProgramsOwnNames) {
  // The kept names answer for the names the program makes; a file another
  // program makes after the folder was read is found under any spelling.
  files.CacheFolderNames(true, [](std::string_view name) { return name.starts_with("OWN"); });
  dir.Put("SUB/Old.Txt", "x");
  std::string host;
  ASSERT_EQ(files.ToHost("SUB\\OWN1.TMP", &host), 0);  // reads the folder
  dir.Put("SUB/dir9", "made by another program");
  ASSERT_EQ(files.ToHost("SUB\\DIR9", &host), 0);
  EXPECT_EQ(host, dir / "SUB/dir9");
  files.CacheFolderNames(false);
}

TEST_F(DosFilesTest, ResolvedFoldersGiveWhatTheDiskHoldsNow) {
  // A run keeps the folder of each path it resolved; each step below
  // changes the disk as another program may, and every path must then
  // resolve, and open, as it does without anything kept.
  namespace fs = std::filesystem;
  dir.Put("PCB/DIRS/DIR1", "1");
  // Where a folder taken one level too high would find a DIR2.
  dir.Put("PCB/DIR2", "decoy");
  DosFiles plain(dir.path());
  files.CacheFolderNames(true, [](std::string_view) { return false; });
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* path;
  };
  const Step steps[] = {
      {"as spelled", [] {}, "PCB\\DIRS\\DIR1"},
      {"the folder with a trailing separator", [] {}, "PCB\\DIRS\\"},
      {"another file of the folder", [&] { dir.Put("PCB/DIRS/DIR2", "2"); }, "PCB\\DIRS\\DIR2"},
      {"spelled otherwise on the disk", [&] { dir.Put("PCB/DIRS/dir3", "3"); }, "PCB\\DIRS\\DIR3"},
      {"not there", [] {}, "PCB\\DIRS\\DIR4"},
      {"the folder renamed", [&] { fs::rename(dir / "PCB/DIRS", dir / "PCB/OLD"); },
       "PCB\\DIRS\\DIR1"},
      {"made again in another spelling",
       [&] {
         fs::create_directories(dir / "PCB/dirs");
         dir.Put("PCB/dirs/DIR1", "new 1");
       },
       "PCB\\DIRS\\DIR1"},
      {"a name with a blank after it", [] {}, "PCB\\DIRS\\DIR1 "},
      {"through the parent", [] {}, "PCB\\DIRS\\..\\OLD\\DIR2"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    std::string want;
    std::string got;
    EXPECT_EQ(files.ToHost(step.path, &got), plain.ToHost(step.path, &want));
    EXPECT_EQ(got, want);
    std::unique_ptr<DosFile> a;
    std::unique_ptr<DosFile> b;
    EXPECT_EQ(files.OpenRead(step.path, &a), plain.OpenRead(step.path, &b));
    EXPECT_EQ(a ? a->host_path() : "", b ? b->host_path() : "");
  }
  files.CacheFolderNames(false);
}

TEST_F(DosFilesTest, FailuresGiveDosErrorNumbers) {
  dir.Put("DIRS/DIR1", "x");
  dir.Put("OLD.TXT", "x");
  std::unique_ptr<DosFile> file;
  struct Case {
    const char* what;
    int got;
    int want;
  };
  Case cases[] = {
      {"missing file", files.OpenRead("NOFILE.TXT", &file), dos::kFileNotFound},
      {"missing directory", files.OpenRead("NODIR\\FILE.TXT", &file), dos::kPathNotFound},
      {"create in missing directory", files.OpenWrite("NODIR\\FILE.TXT", &file),
       dos::kPathNotFound},
      {"a file used as a directory", files.OpenRead("DIRS\\DIR1\\X", &file), dos::kPathNotFound},
      {"directory opened for reading", files.OpenRead("DIRS", &file), dos::kPathFileAccessError},
      {"directory opened for writing", files.OpenWrite("dirs", &file), dos::kPathFileAccessError},
      {"unmapped drive", files.OpenRead("Q:\\FILE.TXT", &file), dos::kDeviceUnavailable},
      {"wildcard in a name", files.OpenRead("CONF*.CFG", &file), dos::kBadFileName},
      {"empty name", files.OpenRead("", &file), dos::kBadFileName},
      {"rename onto an existing file", files.Rename("DIRS\\DIR1", "old.txt"), dos::kFileExists},
      {"rename of a missing file", files.Rename("NOFILE.TXT", "NEW.TXT"), dos::kFileNotFound},
      {"rename into a missing directory", files.Rename("OLD.TXT", "NODIR\\NEW.TXT"),
       dos::kPathNotFound},
      {"delete of a missing file", files.Delete("NOFILE.TXT"), dos::kFileNotFound},
      {"delete of a directory", files.Delete("DIRS"), dos::kPathFileAccessError},
      {"stat of a missing file",
       [&] {
         DirEntry e;
         return files.Stat("NOFILE.TXT", &e);
       }(),
       dos::kFileNotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(dir.Get("OLD.TXT"), "x");
}

TEST_F(DosFilesTest, RenameAndDeleteFollowDos) {
  dir.Put("DIRS/DIR1", "data");
  ASSERT_EQ(files.Rename("dirs\\dir1", "dirs\\Dir2.Bak"), 0);
  EXPECT_EQ(dir.Get("DIRS/Dir2.Bak"), "data");
  EXPECT_FALSE(dir.Exists("DIRS/DIR1"));
  ASSERT_EQ(files.Rename("DIRS\\DIR2.BAK", "MOVED"), 0);  // to another directory of the drive
  EXPECT_EQ(dir.Get("MOVED"), "data");
  ASSERT_EQ(files.Delete("moved"), 0);
  EXPECT_FALSE(dir.Exists("MOVED"));
}

TEST_F(DosFilesTest, LineEndsAndCtrlZ) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"lone LF", "one\ntwo\n", {"one", "two"}},
      {"lone CR", "one\rtwo\r", {"one", "two"}},
      {"mixed, with empty lines", "a\r\n\r\nb\n\nc\r\rd", {"a", "", "b", "", "c", "", "d"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"missing last line end", "one\r\ntwo", {"one", "two"}},
      {"final Ctrl-Z after CR LF", "one\r\n\x1A", {"one"}},
      {"final Ctrl-Z after CR", "one\r\x1A", {"one"}},
      {"final Ctrl-Z without line end", "one\x1A", {"one"}},
      {"Ctrl-Z alone", "\x1A", {}},
      {"Ctrl-Z inside is text",
       "a\x1A"
       "b\r\n\x1A\x1A",
       {"a\x1A"
        "b",
        "\x1A"}},
      {"empty file", "", {}},
      {"one empty line", "\r\n", {""}},
      {"CP437 bytes kept",
       std::string("\xC9\xCD\xBB \x82t\xE9\0x\r\n", 11),
       {std::string("\xC9\xCD\xBB \x82t\xE9\0x", 9)}},
  };
  for (const Case& c : cases) {
    dir.Put("LINES.TXT", c.bytes);
    EXPECT_EQ(Lines("LINES.TXT"), c.lines) << c.what;
    std::unique_ptr<DosFile> file;
    ASSERT_EQ(files.OpenRead("LINES.TXT", &file), 0);
    EXPECT_EQ(file->AtEnd(), c.lines.empty()) << c.what;
  }
}

TEST_F(DosFilesTest, LinesAcrossBufferBoundaries) {
  // Lines of every length around the 64 KiB block, a CR LF split over two
  // blocks, and a line longer than a block.
  std::string bytes;
  std::vector<std::string> want;
  for (int i = 0; i < 3000; ++i) {
    std::string line(i % 97, static_cast<char>('A' + i % 26));
    want.push_back(line);
    bytes += line + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  }
  want.push_back(std::string(200000, 'L'));
  bytes += want.back() + "\r\n";
  want.push_back("last");
  bytes += "last\x1A";
  dir.Put("BIG.DIR", bytes);
  EXPECT_EQ(Lines("BIG.DIR"), want);

  // CR as the last byte of the first block, LF as the first of the next.
  std::string split(64 * 1024 - 1, 'x');
  split += "\r\nnext\r\n";
  dir.Put("SPLIT.DIR", split);
  EXPECT_EQ(Lines("SPLIT.DIR"),
            (std::vector<std::string>{std::string(64 * 1024 - 1, 'x'), "next"}));
}

// The line rules written plainly, to check the buffered reader against.
std::vector<std::string> ReferenceLines(std::string bytes) {
  if (!bytes.empty() && bytes.back() == '\x1A') bytes.pop_back();
  std::vector<std::string> lines;
  std::string current;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      current += c;
      open = true;
    }
  }
  if (open) lines.push_back(current);
  return lines;
}

// Random letters and line ends (CR, LF or Ctrl-Z, each `density` in 100
// characters), 40 to 200 KB; with `cr_lf_after_end` every end is followed
// by a CR LF as well.
std::string RandomText(std::mt19937& rng, unsigned density, bool cr_lf_after_end) {
  const char ends[] = {'\r', '\n', '\x1A'};
  std::string bytes;
  std::size_t size = 40000 + rng() % 160000;
  while (bytes.size() < size) {
    bool end = rng() % 100 < density;
    bytes += end ? ends[rng() % 3] : static_cast<char>('a' + rng() % 26);
    if (end && cr_lf_after_end) bytes += "\r\n";
  }
  return bytes;
}

// Every line of a file as a scan reads them: the lines already in the
// buffer in one loop, then one read on its own. `*err` is the error that
// ended the reading.
std::vector<std::string> ReadAsAScanDoes(DosFile& file, int* err) {
  std::vector<std::string> lines;
  *err = 0;
  while (*err == 0) {
    file.ReadBufferedLines([&](std::string_view line) { lines.emplace_back(line); });
    std::string_view line;
    *err = file.ReadLineView(&line);
    if (*err == 0) lines.emplace_back(line);
  }
  return lines;
}

TEST_F(DosFilesTest, LinesMatchThePlainRulesOnRandomText) {
  std::mt19937 rng(20261222);
  for (int round = 0; round < 16; ++round) {
    // Dense or sparse line ends, so lines fall on and across block borders.
    std::string bytes = RandomText(rng, round % 2 == 0 ? 40 : 1, false);
    if (round % 3 == 0) bytes += '\x1A';
    dir.Put("RANDOM.TXT", bytes);
    std::unique_ptr<DosFile> file;
    ASSERT_EQ(files.OpenRead("RANDOM.TXT", &file), 0);
    std::vector<std::string> lines;
    std::string line;
    for (;;) {
      bool at_end = file->AtEnd();
      int err = file->ReadLine(&line);
      ASSERT_EQ(at_end, err == dos::kInputPastEnd) << "round " << round;
      if (err != 0) break;
      lines.push_back(line);
    }
    ASSERT_EQ(lines, ReferenceLines(bytes)) << "round " << round;
  }
}

// CopyLinesTo writes what the lines read one by one give, each with CR LF:
// on text of mostly CR LF lines (copied in blocks) mixed with lone CRs,
// LFs and Ctrl-Zs, long lines, and from the start or after a first line.
TEST_F(DosFilesTest, CopyLinesToGivesEveryLineWithCrLf) {
  std::mt19937 rng(24122025);
  for (int round = 0; round < 12; ++round) {
    std::string bytes = RandomText(rng, round % 2 == 0 ? 10 : 1, round % 4 < 2);
    // A line longer than a read hands over, copied in pieces.
    if (round % 3 == 0)
      bytes.insert(bytes.size() / 2, std::string(DosFiles::kMaxLineBytes + 5, 'L') + "\n");
    if (round % 5 == 0) bytes += '\x1A';
    if (round % 7 == 0) bytes += '\r';
    dir.Put("FROM.TXT", bytes);
    std::vector<std::string> want = ReferenceLines(bytes);
    std::unique_ptr<DosFile> in;
    std::unique_ptr<DosFile> out;
    ASSERT_EQ(files.OpenRead("FROM.TXT", &in), 0);
    ASSERT_EQ(files.OpenWrite("TO.TXT", &out), 0);
    if (round % 2 == 1) {
      std::string first;
      ASSERT_EQ(in->ReadLine(&first), 0);
      want.erase(want.begin());
    }
    ASSERT_EQ(in->CopyLinesTo(*out), 0) << "round " << round;
    ASSERT_EQ(out->Close(), 0);
    std::string copied;
    for (const std::string& line : want) copied += line + "\r\n";
    ASSERT_EQ(dir.Get("TO.TXT"), copied) << "round " << round;
  }
}

// A bound on the line a read hands over: ReadLine and ReadLineView give
// the first part of a longer line and pass over the rest, ReadLinePiece
// gives all of it in pieces, and the scan's reader agrees on where lines
// start. Read blocks far below, around and above the bound.
TEST_F(DosFilesTest, LongLinesComeInPiecesOrCut) {
  std::mt19937 rng(151515);
  const std::size_t bound = DosFiles::kMaxLineBytes;
  const std::size_t blocks[] = {64, 1000, 64 * 1024 - 1, 64 * 1024, bound - 1, bound, bound + 1};
  for (int round = 0; round < 14; ++round) {
    files.SetReadBlockBytes(blocks[round % 7]);
    std::string bytes = RandomText(rng, round < 7 ? 1 : 40, false);
    // A line of exactly the bound, one just over it, one ending the file.
    bytes += "\r\n" + std::string(bound, 'b') + "\r\n" + std::string(bound + 1, 'o') + "\r\n";
    bytes += std::string(2 * bound + 3, 'e');
    if (round % 2 == 0) bytes += '\x1A';
    dir.Put("LONG.TXT", bytes);
    const std::vector<std::string> want = ReferenceLines(bytes);

    std::unique_ptr<DosFile> file;
    ASSERT_EQ(files.OpenRead("LONG.TXT", &file), 0);
    std::vector<std::string> whole;
    std::string line;
    std::string_view piece;
    bool more = false;
    for (;;) {
      ASSERT_EQ(file->AtEnd(), false) << "round " << round;
      int err = file->ReadLinePiece(&piece, &more);
      if (err == dos::kInputPastEnd) break;
      ASSERT_EQ(err, 0);
      line.assign(piece);
      while (more) {
        ASSERT_EQ(piece.size(), bound) << "round " << round;
        ASSERT_EQ(file->AtEnd(), false) << "round " << round;
        ASSERT_EQ(file->ReadLinePiece(&piece, &more), 0);
        line += piece;
      }
      ASSERT_LE(piece.size(), bound);
      whole.push_back(line);
      if (file->AtEnd()) break;
    }
    ASSERT_EQ(whole, want) << "round " << round << ", bound " << bound;

    std::vector<std::string> cut;
    for (const std::string& w : want) cut.push_back(w.substr(0, bound));
    ASSERT_EQ(files.OpenRead("LONG.TXT", &file), 0);
    std::vector<std::string> read;
    for (;;) {
      bool at_end = file->AtEnd();
      int err = file->ReadLine(&line);
      ASSERT_EQ(at_end, err == dos::kInputPastEnd) << "round " << round;
      if (err != 0) break;
      read.push_back(line);
    }
    ASSERT_EQ(read, cut) << "round " << round << ", bound " << bound;

    ASSERT_EQ(files.OpenRead("LONG.TXT", &file), 0);
    int err = 0;
    std::vector<std::string> scanned = ReadAsAScanDoes(*file, &err);
    EXPECT_EQ(err, dos::kInputPastEnd);
    for (std::string& s : scanned) s.resize(std::min(s.size(), bound));
    ASSERT_EQ(scanned, cut) << "round " << round << ", bound " << bound;
  }
  files.SetReadBlockBytes(64 * 1024);
}

// Counts the trap services a file layer asks for.
class CountingTraps : public TrapService {
 public:
  void ServiceNow() override {
    ++services;
    calls_since_service_ = 0;
  }
  int services = 0;
};

TEST_F(DosFilesTest, BufferedLinesAreTheLinesReadOneByOne) {
  // Lines taken from the buffer in one loop, then one read on its own, as
  // a scan does, give the lines and the trap services of one read a line.
  CountingTraps traps;
  files.SetTrapService(&traps);
  std::mt19937 rng(20261223);
  for (int round = 0; round < 16; ++round) {
    // Small reads put many more lines across the ends of what was read.
    files.SetReadBlockBytes(round % 4 == 3 ? 4096 : 64 * 1024);
    std::string bytes = RandomText(rng, round % 2 == 0 ? 3 : 1, round % 4 == 1);
    if (round % 3 == 0) bytes += '\x1A';
    // A line longer than the read buffer makes it grow, so the lines
    // after it are walked in more than one batch of masks.
    if (round % 5 == 2) bytes.insert(0, std::string(150000, 'L') + "\r\n");
    dir.Put("RANDOM.TXT", bytes);
    std::unique_ptr<DosFile> file;
    ASSERT_EQ(files.OpenRead("RANDOM.TXT", &file), 0);
    traps.services = 0;
    int err;
    std::vector<std::string> lines = ReadAsAScanDoes(*file, &err);
    EXPECT_EQ(err, dos::kInputPastEnd);
    std::vector<std::string> want = ReferenceLines(bytes);
    ASSERT_EQ(lines, want) << "round " << round;
    EXPECT_EQ(traps.services, static_cast<int>(want.size()) + 1) << "round " << round;
  }
  files.SetReadBlockBytes(64 * 1024);

  {
    // After a line longer than the read buffer the buffer has grown, and
    // the lines after it are walked in two batches of masks. A CR LF that
    // straddles the two batches is one line end. (The offsets follow the
    // buffer's growth: the long line is read whole into 256 KiB, and the
    // first batch covers 64 KiB from the byte after its CR LF.)
    std::string bytes = std::string(150000, 'L') + "\r\n";
    while (bytes.size() < 300000) bytes += std::string(37, 'y') + "\n";
    std::size_t straddle = 150002 + 65536 - 1;
    bytes[straddle - 1] = 'y';
    bytes[straddle] = '\r';
    bytes[straddle + 1] = '\n';
    bytes[straddle + 2] = 'y';
    dir.Put("GROWN.TXT", bytes);
    std::unique_ptr<DosFile> file;
    ASSERT_EQ(files.OpenRead("GROWN.TXT", &file), 0);
    int err;
    EXPECT_EQ(ReadAsAScanDoes(*file, &err), ReferenceLines(bytes));
  }
}

TEST_F(DosFilesTest, BufferedCandidatesAreTheLongLinesWithADigitInColumn21) {
  // Lines of 15 to 30 characters of digits and letters, with every kind of
  // line end, so lines of 20, 21 and 22 characters and line ends fall on
  // and across block and batch borders; one long line makes the buffer
  // grow. Read as the scan reads them, the candidates given and the lines
  // read one by one after them are, in order, the reference lines of 21
  // characters or more with a digit in column 21.
  std::mt19937 rng(20261224);
  const char* ends[] = {"\r\n", "\n", "\r", "\r\r\n", "\n\r"};
  for (int round = 0; round < 24; ++round) {
    std::string bytes;
    if (round % 6 == 5) bytes = std::string(150000, '7') + "\r\n";
    std::size_t size = 30000 + rng() % 150000;
    while (bytes.size() < size) {
      int length = 15 + static_cast<int>(rng() % 16);
      for (int i = 0; i < length; ++i)
        bytes += rng() % 2 != 0 ? static_cast<char>('0' + rng() % 10) : 'a';
      bytes += ends[rng() % 5];
    }
    if (round % 4 == 3) bytes += "abcdefghijklmnopqrst9";  // no end
    dir.Put("CAND.TXT", bytes);
    std::unique_ptr<DosFile> file;
    ASSERT_EQ(files.OpenRead("CAND.TXT", &file), 0);
    std::vector<std::string> got;
    for (;;) {
      file->ReadBufferedCandidates([&](const char* line) { got.emplace_back(line, 21); });
      std::string_view line;
      int err = file->ReadLineView(&line);
      if (err != 0) break;
      if (line.size() >= 21 && line[20] >= '0' && line[20] <= '9')
        got.emplace_back(line.substr(0, 21));
    }
    std::vector<std::string> want;
    for (const std::string& line : ReferenceLines(bytes)) {
      if (line.size() >= 21 && line[20] >= '0' && line[20] <= '9')
        want.emplace_back(std::string_view(line).substr(0, 21));
    }
    ASSERT_EQ(got, want) << "round " << round;
  }
}

TEST_F(DosFilesTest, FolderThatCannotBeEnteredGivesPathNotFound) {
  // A folder the user may list but not enter: a file in a folder below it
  // is "path not found" for an open, as for the lookup of its path. A
  // child gives up root first: root may enter any folder.
  dir.Put("NOX/IN/F.TXT", "f\r\n");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod((dir / "NOX").c_str(), 0666), 0);  // read, no search
  pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    if (::access(dir.path().c_str(), X_OK) != 0) ::_exit(98);  // a TMPDIR closed to others
    DosFiles user_files(dir.path());
    std::unique_ptr<DosFile> file;
    std::string host;
    int codes[] = {user_files.ToHost("NOX\\IN\\F.TXT", &host),
                   user_files.OpenRead("NOX\\IN\\F.TXT", &file),
                   user_files.OpenRead("nox\\in\\f.txt", &file),
                   user_files.OpenWrite("NOX\\IN\\F.TXT", &file)};
    for (int code : codes) {
      if (code != dos::kPathNotFound) ::_exit(code);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod((dir / "NOX").c_str(), 0777);  // so the folder can be removed
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 98) GTEST_SKIP() << "the temporary folder is closed to other users";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a DOS error other than 76: " << WEXITSTATUS(status);
}

TEST(LineScanTest, EndMasksCarryACrIntoTheNextCall) {
  // Masks made in one call or block by block, with the CR before each
  // block carried over, are the same; a CR LF across two blocks is one
  // end, at the CR.
  std::mt19937 rng(7);
  const char alphabet[] = {'\r', '\n', 'a', '\r', 'b'};
  for (int round = 0; round < 50; ++round) {
    std::string bytes(64 * 8, 'x');
    for (char& ch : bytes) ch = alphabet[rng() % 5];
    bytes[63] = '\r';
    bytes[64] = '\n';
    std::uint64_t whole[8];
    std::uint64_t carry = 0;
    line_scan::EndMasks(bytes.data(), 8, whole, &carry);
    std::uint64_t one_by_one[8];
    std::uint64_t carry_each = 0;
    for (int c = 0; c < 8; ++c)
      line_scan::EndMasks(bytes.data() + 64 * c, 1, &one_by_one[c], &carry_each);
    EXPECT_EQ(carry, carry_each);
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(whole[c], one_by_one[c]) << "round " << round << " block " << c;
      for (int bit = 0; bit < 64; ++bit) {
        std::size_t i = 64 * c + bit;
        bool end = bytes[i] == '\r' || (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'));
        ASSERT_EQ((whole[c] >> bit) & 1, end ? 1u : 0u) << "round " << round << " byte " << i;
      }
    }
    EXPECT_EQ(whole[0] >> 63, 1u);
    EXPECT_EQ(whole[1] & 1, 0u);
  }
}

// After ResumeAt(offset) the lines read are those that start at the
// offset or after it, wherever it falls: inside a CR LF, on an empty
// line, after a lone CR, before a Ctrl-Z that ends the file. With small
// read blocks the edges of the reads fall everywhere as well.
TEST_F(DosFilesTest, ResumeAtReadsTheLinesThatStartThereOrAfter) {
  const std::string texts[] = {
      "ONE\r\ntwo\r\n\r\nthree\rfour\nfive\n\n\r\rsix\r\n",
      "\r\n\x1A"
      "a\r\nlast without end",
      "end of file\r\n\x1A",
      "",
  };
  for (const std::string& text : texts) {
    // The lines and where each starts, by the rule of ReadLine.
    std::vector<std::pair<std::size_t, std::string>> expected;
    std::size_t end = text.ends_with('\x1A') ? text.size() - 1 : text.size();
    for (std::size_t i = 0; i < end;) {
      std::size_t stop = text.find_first_of("\r\n", i);
      if (stop == std::string::npos || stop >= end) stop = end;
      expected.emplace_back(i, text.substr(i, stop - i));
      i = stop + (stop + 1 < text.size() && text[stop] == '\r' && text[stop + 1] == '\n' ? 2 : 1);
    }
    dir.Put("DIR1", text);
    for (std::size_t block : {std::size_t{64}, std::size_t{1} << 16}) {
      files.SetReadBlockBytes(block);
      for (std::size_t offset = 0; offset <= text.size(); ++offset) {
        std::unique_ptr<DosFile> file;
        ASSERT_EQ(files.OpenRead("DIR1", &file), 0);
        std::int64_t size = -1;
        ASSERT_TRUE(file->WholeAhead(&size));
        EXPECT_EQ(size, static_cast<std::int64_t>(text.size()));
        ASSERT_EQ(file->ResumeAt(static_cast<std::int64_t>(offset)), 0);
        EXPECT_EQ(file->WholeAhead(&size), offset == 0);
        std::vector<std::string> want, got;
        for (const auto& [start, line] : expected)
          if (start >= offset) want.push_back(line);
        std::string_view line;
        int err;
        while ((err = file->ReadLineView(&line)) == dos::kOk) got.emplace_back(line);
        EXPECT_EQ(err, dos::kInputPastEnd);
        EXPECT_EQ(got, want) << "offset " << offset << " of " << ::testing::PrintToString(text);
      }
    }
  }
}

TEST_F(DosFilesTest, StampOfAnOpenFileIsItsDirectoryStamp) {
  ScopedTimeZone tz("UTC");
  dir.Put("DIR1", "x\r\n");
  dir.Touch("DIR1", 1609502405);  // 1 Jan 2021 12:00:05
  std::unique_ptr<DosFile> file;
  ASSERT_EQ(files.OpenRead("dir1", &file), 0);
  DosStamp stamp;
  ASSERT_EQ(file->Stamp(&stamp), 0);
  DirEntry entry;
  ASSERT_EQ(files.Stat("DIR1", &entry), 0);
  EXPECT_EQ(stamp.date, entry.stamp.date);
  EXPECT_EQ(stamp.time, entry.stamp.time);
  EXPECT_EQ(stamp.year(), 2021);
  EXPECT_EQ(stamp.hour(), 12);
  EXPECT_EQ(stamp.second(), 4);
  file->Close();
  EXPECT_EQ(file->Stamp(&stamp), dos::kBadFileNumber);
}

TEST_F(DosFilesTest, RecordsBytesAndSize) {
  dir.Put("CNAMES.@@@", "AAAABBBBCC");
  std::unique_ptr<DosFile> file;
  ASSERT_EQ(files.OpenRead("cnames.@@@", &file), 0);
  EXPECT_EQ(file->Size(), 10);
  std::string rec;
  EXPECT_EQ(file->ReadRecord(1, 4, &rec), 0);
  EXPECT_EQ(rec, "BBBB");
  EXPECT_EQ(file->ReadRecord(0, 4, &rec), 0);
  EXPECT_EQ(rec, "AAAA");
  EXPECT_EQ(file->ReadRecord(2, 4, &rec), dos::kInputPastEnd);
  EXPECT_EQ(rec, "CC");
  EXPECT_EQ(file->ReadRecord(3, 4, &rec), dos::kInputPastEnd);
  EXPECT_EQ(file->ReadBytes(3, &rec), 0);
  EXPECT_EQ(rec, "AAA");
  EXPECT_EQ(file->ReadBytes(100, &rec), 0);
  EXPECT_EQ(rec, "ABBBBCC");
  EXPECT_EQ(file->ReadBytes(1, &rec), dos::kInputPastEnd);
  EXPECT_EQ(file->Write("x"), dos::kBadFileMode);
}

TEST_F(DosFilesTest, WritingAppendingAndTruncating) {
  std::unique_ptr<DosFile> file;
  ASSERT_EQ(files.OpenWrite("OUT.TXT", &file), 0);
  EXPECT_EQ(file->WriteLine("first"), 0);
  EXPECT_EQ(file->Write("\xCD\xCD"), 0);
  EXPECT_EQ(file->Size(), 9);
  std::string_view line;
  EXPECT_EQ(file->ReadLineView(&line), dos::kBadFileMode);
  ASSERT_EQ(file->Close(), 0);
  EXPECT_EQ(dir.Get("OUT.TXT"), "first\r\n\xCD\xCD");

  ASSERT_EQ(files.OpenAppend("out.txt", &file), 0);
  EXPECT_EQ(file->WriteLine(""), 0);
  ASSERT_EQ(file->Commit(), 0);
  EXPECT_EQ(dir.Get("OUT.TXT"), "first\r\n\xCD\xCD\r\n");
  ASSERT_EQ(file->Close(), 0);

  // Opened again for writing: the same file, not a second one, emptied by
  // the time it is closed.
  ASSERT_EQ(files.OpenWrite("Out.Txt", &file), 0);
  EXPECT_FALSE(dir.Exists("Out.Txt"));
  EXPECT_EQ(file->Size(), 0);
  ASSERT_EQ(file->Close(), 0);
  EXPECT_EQ(dir.Get("OUT.TXT"), "");
}

TEST_F(DosFilesTest, NewContentsReplaceOldOnesOfAnyLength) {
  const std::string big(200 * 1024, 'b');
  const std::string huge(300 * 1024, 'h');
  struct Case {
    std::string old_bytes, new_bytes;
  } cases[] = {
      {"a much longer old content\r\n", "short\r\n"},
      {"old\r\n", "a new content longer than the old one\r\n"},
      {huge, "small after huge"},  // fits the buffer: written over, then cut
      {huge, big},                 // more than a buffer: the old bytes go first
      {"old", ""},
  };
  // In small writes, which are buffered, and in one, which goes out at
  // once when it is a block or more.
  for (std::size_t piece : {std::size_t{1000}, std::size_t{1} << 20}) {
    for (const Case& c : cases) {
      dir.Put("KLV0012.003", c.old_bytes);
      std::unique_ptr<DosFile> file;
      ASSERT_EQ(files.OpenWrite("KLV0012.003", &file), 0);
      for (std::size_t i = 0; i < c.new_bytes.size(); i += piece) {
        ASSERT_EQ(file->Write(std::string_view(c.new_bytes).substr(i, piece)), 0);
      }
      EXPECT_EQ(file->Size(), static_cast<std::int64_t>(c.new_bytes.size()));
      ASSERT_EQ(file->Close(), 0);
      EXPECT_EQ(dir.Get("KLV0012.003"), c.new_bytes) << c.new_bytes.size() << " " << piece;
    }
  }
}

TEST_F(DosFilesTest, SharedReadersExclusiveWriterInOneProcess) {
  dir.Put("CONF.CFG", "keep\r\n");
  std::unique_ptr<DosFile> reader1, reader2, writer;
  ASSERT_EQ(files.OpenRead("CONF.CFG", &reader1), 0);
  EXPECT_EQ(files.OpenRead("conf.cfg", &reader2), 0);
  EXPECT_EQ(files.OpenWrite("CONF.CFG", &writer), dos::kPermissionDenied);
  EXPECT_EQ(files.OpenAppend("CONF.CFG", &writer), dos::kPermissionDenied);
  // The refused writer did not truncate the file its lock was refused on.
  EXPECT_EQ(dir.Get("CONF.CFG"), "keep\r\n");
  reader1.reset();
  reader2->Close();
  ASSERT_EQ(files.OpenWrite("CONF.CFG", &writer), 0);
  EXPECT_EQ(files.OpenRead("CONF.CFG", &reader1), dos::kPermissionDenied);
  writer.reset();
  EXPECT_EQ(files.OpenRead("CONF.CFG", &reader1), 0);
}

TEST_F(DosFilesTest, LockHeldByAnotherProcess) {
  dir.Put("DIR1", "entry\r\n");
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DosFiles own(dir.path());
    std::unique_ptr<DosFile> held;
    char c = own.OpenAppend("DIR1", &held) == 0 ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1) _exit(2);
    if (read(release[0], &c, 1) != 1) _exit(3);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  std::unique_ptr<DosFile> file;
  EXPECT_EQ(files.OpenRead("dir1", &file), dos::kPermissionDenied);
  EXPECT_EQ(files.OpenWrite("dir1", &file), dos::kPermissionDenied);
  EXPECT_EQ(dir.Get("DIR1"), "entry\r\n");
  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(files.OpenRead("dir1", &file), 0);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

// A lock of either kind that Linux keeps (flock, fcntl) held by another
// program is a share conflict, and the locks of an open file keep out
// another program of either kind: a table of both directions.
TEST_F(DosFilesTest, FlockAndFcntlLocksOfOtherProgramsBothCount) {
  using Kind = OtherProgramLock::Kind;
  struct Case {
    Kind other;
    bool we_write;
    bool conflict;
  } cases[] = {
      {Kind::kFlockShared, false, false},   {Kind::kFlockShared, true, true},
      {Kind::kFlockExclusive, false, true}, {Kind::kFlockExclusive, true, true},
      {Kind::kFcntlRead, false, false},     {Kind::kFcntlRead, true, true},
      {Kind::kFcntlWrite, false, true},     {Kind::kFcntlWrite, true, true},
  };
  const std::string host = dir.Put("DIR1", "entry\r\n");
  for (const Case& c : cases) {
    const std::string what = "kind " + std::to_string(static_cast<int>(c.other)) +
                             (c.we_write ? ", writing" : ", reading");
    std::unique_ptr<DosFile> file;
    {
      OtherProgramLock other(host, c.other);
      ASSERT_TRUE(other.held()) << what;
      int opened = c.we_write ? files.OpenWrite("dir1", &file) : files.OpenRead("dir1", &file);
      EXPECT_EQ(opened, c.conflict ? dos::kPermissionDenied : dos::kOk) << what;
      file.reset();
    }
    ASSERT_EQ(c.we_write ? files.OpenWrite("dir1", &file) : files.OpenRead("dir1", &file), 0);
    EXPECT_EQ(OtherProgramCouldLock(host, c.other), !c.conflict) << what << ", the other way";
    file.reset();
    dir.Put("DIR1", "entry\r\n");
  }
}

// A board run under another user (root:daemon, rw-r-----) can still use a
// file that was replaced: the new file takes the old one's owner, group
// and access rights.
TEST_F(DosFilesTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files another owner; not tested";
  struct Case {
    uid_t uid;
    gid_t gid;
    mode_t mode;
  } cases[] = {{0, 1, 0640}, {1, 1, 0600}, {1, 0, 0664}, {0, 1, 02660}};
  for (const Case& c : cases) {
    const std::string old_file = dir.Put("DIR1", "old\r\n");
    ASSERT_EQ(chown(old_file.c_str(), c.uid, c.gid), 0);
    ASSERT_EQ(chmod(old_file.c_str(), c.mode), 0);
    dir.Put("DNEW0005.001", "new\r\n");
    ASSERT_EQ(files.Replace("DNEW0005.001", "dir1"), 0);
    struct stat st;
    ASSERT_EQ(stat(old_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, c.uid);
    EXPECT_EQ(st.st_gid, c.gid);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
    EXPECT_EQ(dir.Get("DIR1"), "new\r\n");
  }
}

// Faults at the system calls: a write that fails leaves a hole, so nothing
// more goes out; a read that fails takes nothing, and the next read gives
// the line it cut whole.
TEST_F(DosFilesTest, FailedSystemCalls) {
  testing::FaultPlan plan;
  plan.fail_write_at = 2;
  std::unique_ptr<DosFile> file;
  const std::string block(64 * 1024, 'w');  // written at once
  {
    testing::ScopedFaultPlan faults(plan);
    ASSERT_EQ(files.OpenWrite("OUT.TXT", &file), 0);
    EXPECT_EQ(file->Write(block), 0);
    EXPECT_EQ(file->Write(block), dos::kDiskFull);
    EXPECT_EQ(file->WriteLine("three"), dos::kDiskFull);
    EXPECT_EQ(file->Close(), dos::kDiskFull);
    EXPECT_EQ(plan.writes, 2);
  }
  EXPECT_EQ(dir.Get("OUT.TXT"), block);

  std::string bytes;
  std::vector<std::string> want;
  for (int i = 0; bytes.size() < 200000; ++i) {
    want.push_back("line " + std::to_string(i));
    bytes += want.back() + "\r\n";
  }
  dir.Put("IN.TXT", bytes);
  for (int at = 1; at <= 4; ++at) {
    plan = testing::FaultPlan{};
    plan.fail_read_at = at;
    testing::ScopedFaultPlan faults(plan);
    ASSERT_EQ(files.OpenRead("IN.TXT", &file), 0);
    std::vector<std::string> read;
    std::string line;
    int failures = 0;
    for (int err; (err = file->ReadLine(&line)) != dos::kInputPastEnd;) {
      if (err == dos::kDeviceIoError && ++failures == 1) continue;
      ASSERT_EQ(err, 0) << "read " << at;
      read.push_back(line);
    }
    EXPECT_EQ(failures, 1) << "read " << at;
    EXPECT_EQ(read, want) << "read " << at;
  }
}

// The kernel's copy meets a full disk: no part of the copy is left, and a
// file system without links gets a whole copy instead of a link.
TEST_F(DosFilesTest, KernelCopyUnderFaults) {
  const std::string bytes(300000, 'c');
  dir.Put("FROM.TXT", bytes);
  for (bool older : {false, true}) {
    if (older) dir.Put("TO.TXT", "older\r\n");
    testing::FaultPlan plan;
    plan.fail_write_at = 1;
    testing::ScopedFaultPlan faults(plan);
    EXPECT_EQ(files.Copy("FROM.TXT", "TO.TXT"), dos::kDiskFull);
    EXPECT_EQ(plan.writes, 1);
    EXPECT_FALSE(dir.Exists("TO.TXT")) << older;
  }
  testing::FaultPlan no_links;
  no_links.refuse_links = true;
  testing::ScopedFaultPlan faults(no_links);
  bool linked = true;
  ASSERT_EQ(files.LinkOrCopy("FROM.TXT", "TO.TXT", &linked), 0);
  EXPECT_FALSE(linked);
  EXPECT_GE(no_links.writes, 1);  // through copy_file_range
  EXPECT_EQ(dir.Get("TO.TXT"), bytes);
}

TEST(DosFilesDiskTest, DiskFullIsReportedByWriteOrClose) {
  TempFolder tmp;
  SmallDisk disk(tmp / "disk", "64k");
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs; disk-full not tested";
  DosFiles files(disk.path());
  std::unique_ptr<DosFile> file;
  ASSERT_EQ(files.OpenWrite("FULL.TXT", &file), 0);
  int first_error = 0;
  std::string line(1000, 'x');
  for (int i = 0; i < 200 && first_error == 0; ++i) first_error = file->WriteLine(line);
  EXPECT_EQ(first_error, dos::kDiskFull);
  EXPECT_EQ(file->Close(), dos::kDiskFull);

  // A buffered write that fails only when the file is closed.
  ASSERT_EQ(files.Delete("FULL.TXT"), 0);
  ASSERT_EQ(files.OpenWrite("FULL.TXT", &file), 0);
  ASSERT_EQ(file->Write(std::string(63 * 1024, 'y')), 0);  // still in the buffer
  std::unique_ptr<DosFile> other;
  ASSERT_EQ(files.OpenWrite("OTHER.TXT", &other), 0);
  ASSERT_EQ(other->Write(std::string(63 * 1024, 'z')), 0);
  int a = file->Close();
  int b = other->Close();
  EXPECT_TRUE(a == dos::kDiskFull || b == dos::kDiskFull) << a << " " << b;
}

TEST(DosFilesDiskTest, RenameAcrossFileSystemsIs74) {
  TempFolder work;
  SmallDisk disk(work / "disk", "64k");
  std::string other = disk.path();
  struct stat a, b;
  if (!disk.mounted()) other = "/dev/shm";
  if (::stat(other.c_str(), &a) != 0 || ::stat(work.path().c_str(), &b) != 0 ||
      a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system here; rename across disks not tested";
  TempFolder shm_dir;  // keeps the name unique when /dev/shm is used
  std::string target_dir = other + "/" + std::filesystem::path(shm_dir.path()).filename().string();
  ::mkdir(target_dir.c_str(), 0755);
  DosFiles files(work.path());
  files.MapDrive('D', target_dir);
  work.Put("MENU.TXT", "menu");
  EXPECT_EQ(files.Rename("MENU.TXT", "D:\\MENU.TXT"), dos::kRenameAcrossDisks);
  EXPECT_EQ(files.Replace("MENU.TXT", "D:\\MENU.TXT"), dos::kRenameAcrossDisks);
  EXPECT_EQ(work.Get("MENU.TXT"), "menu");
  std::filesystem::remove_all(target_dir);
}

TEST_F(DosFilesTest, ReplaceKeepsTheOldFilesAccessRights) {
  dir.Put("DIR3", "old\r\n");
  ASSERT_EQ(::chmod((dir / "DIR3").c_str(), 0664), 0);
  dir.Put("DNEW0012.003", "new\r\n");
  ASSERT_EQ(::chmod((dir / "DNEW0012.003").c_str(), 0600), 0);
  ASSERT_EQ(files.Replace("DNEW0012.003", "DIR3"), 0);
  struct stat st;
  ASSERT_EQ(::stat((dir / "DIR3").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(dir.Get("DIR3"), "new\r\n");
}

TEST_F(DosFilesTest, ReplaceWithoutSyncRenamesAndSyncsNothing) {
  // The old list large enough to be freed on the side, or by the rename.
  for (bool free_old_here : {false, true}) {
    testing::FaultPlan plan;
    testing::ScopedFaultPlan faults(plan);
    dir.Put("LIST.TXT", std::string(1 << 20, 'o'));
    dir.Put("LIST.NEW", "new\r\n");
    ASSERT_EQ(files.ReplaceWithoutSync("list.new", "list.txt", free_old_here), 0);
    EXPECT_EQ(dir.Get("LIST.TXT"), "new\r\n");
    EXPECT_FALSE(dir.Exists("LIST.NEW"));
    EXPECT_EQ(plan.disk_order, std::vector<std::string>{"replace LIST.TXT"});
  }
}

// Files replaced once synced: a power cut at any point finds each old or
// new and whole, because its bytes reach the disk before its new name, and
// the names before the sync of their folder, one for each folder.
TEST_F(DosFilesTest, ReplacesOnceSyncedPutDataThenNamesThenFoldersOnTheDisk) {
  struct Case {
    const char* work_name;
    const char* name;
    const char* folder;
    bool older;
  };
  const Case cases[] = {
      {"A/T1", "A/F1", "A", true}, {"A/T2", "A/F2", "A", false}, {"B/T3", "B/F3", "B", true}};
  for (const Case& c : cases) {
    if (c.older) dir.Put(c.name, "older\r\n");
    dir.Put(c.work_name, std::string("new ") + c.name);
  }
  testing::FaultPlan plan;
  {
    testing::ScopedFaultPlan faults(plan);
    for (const Case& c : cases) ASSERT_EQ(files.ReplaceOnceSynced(c.work_name, c.name), 0);
    ASSERT_EQ(files.SyncPendingReplaces(), 0);
  }
  const std::vector<std::string>& steps = plan.disk_order;
  auto at = [&](const std::string& step) { return std::find(steps.begin(), steps.end(), step); };
  for (const Case& c : cases) {
    EXPECT_EQ(dir.Get(c.name), std::string("new ") + c.name);
    EXPECT_FALSE(dir.Exists(c.work_name));
    const std::string leaf = std::string(c.name).substr(2);
    const auto data = at("sync data " + std::string(c.work_name).substr(2));
    const auto placed = at("replace " + leaf);
    EXPECT_LT(data, placed) << c.name;
    EXPECT_LT(placed, at(std::string("sync folder ") + c.folder)) << c.name;
    EXPECT_EQ(std::count(steps.begin(), steps.end(), std::string("sync folder ") + c.folder), 1);
  }
}

// While a file waits, the program that made it finds it in place by any
// spelling of its name; a second file for the same name (two directories
// whose headers share a name) is neither locked out nor overtaken.
TEST_F(DosFilesTest, AWaitingFileIsInPlaceForTheProgramThatMadeIt) {
  dir.Put("KLV0012.001", "older\r\n");
  dir.Put("KLVT0012.001", "first\r\n");
  ASSERT_EQ(files.ReplaceOnceSynced("KLVT0012.001", "KLV0012.001"), 0);
  EXPECT_TRUE(files.FileHoldsBytes("klv0012.001", "first\r\n"));
  std::unique_ptr<DosFile> out;
  ASSERT_EQ(files.OpenWrite("klvt0012.001", &out), 0);
  ASSERT_EQ(out->Write("second\r\n"), 0);
  ASSERT_EQ(out->Close(), 0);
  ASSERT_EQ(files.ReplaceOnceSynced("klvt0012.001", "Klv0012.001"), 0);
  ASSERT_EQ(files.SyncPendingReplaces(), 0);
  EXPECT_EQ(dir.Get("KLV0012.001"), "second\r\n");
  EXPECT_FALSE(dir.Exists("KLVT0012.001"));
  EXPECT_FALSE(dir.Exists("klvt0012.001"));
}

// Far more files than the open-file limit allows at once all take their
// places: the waiting ones, each held open, are put in place in batches.
TEST_F(DosFilesTest, ReplacesOnceSyncedBeyondTheOpenFileLimit) {
  struct rlimit limit;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  struct rlimit low = limit;
  low.rlim_cur = std::min<rlim_t>(limit.rlim_cur, DosFiles::kMaxWaitingReplaces + 64);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  const int count = 4 * static_cast<int>(low.rlim_cur);
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    dir.Put("T" + std::to_string(i), std::to_string(i));
    if (files.ReplaceOnceSynced("T" + std::to_string(i), "F" + std::to_string(i)) != 0) ++failures;
  }
  const int synced = files.SyncPendingReplaces();
  ::setrlimit(RLIMIT_NOFILE, &limit);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(synced, 0);
  for (int i = 0; i < count; i += 97)
    EXPECT_EQ(dir.Get("F" + std::to_string(i)), std::to_string(i));
}

// A data sync that fails keeps the old file and takes the new one away;
// the failure is reported once, by the sync that met it.
TEST_F(DosFilesTest, AFailedDataSyncKeepsTheOldFile) {
  dir.Put("F1", "older\r\n");
  dir.Put("T1", "new\r\n");
  testing::FaultPlan plan;
  plan.data_sync_errno = EIO;
  {
    testing::ScopedFaultPlan faults(plan);
    ASSERT_EQ(files.ReplaceOnceSynced("T1", "F1"), 0);
    EXPECT_EQ(files.SyncPendingReplaces(), dos::kDeviceIoError);
  }
  EXPECT_EQ(dir.Get("F1"), "older\r\n");
  EXPECT_FALSE(dir.Exists("T1"));
  EXPECT_EQ(files.SyncPendingReplaces(), 0);
}

// The waiting files belong to the DosFiles that was given them: a copy (a
// scan worker's) neither puts them in place nor closes them, and the
// original puts them in place at the latest when it goes.
TEST_F(DosFilesTest, WaitingFilesGoInPlaceWithTheirOwnerOnly) {
  dir.Put("F1", "older\r\n");
  dir.Put("T1", "new\r\n");
  dir.Put("T2", "two\r\n");
  {
    DosFiles owner(dir.path());
    ASSERT_EQ(owner.ReplaceOnceSynced("T1", "F1"), 0);
    { DosFiles copy = owner; }
    EXPECT_EQ(owner.SyncPendingReplaces(), 0);
    EXPECT_EQ(dir.Get("F1"), "new\r\n");
    ASSERT_EQ(owner.ReplaceOnceSynced("T2", "F2"), 0);
  }
  EXPECT_EQ(dir.Get("F2"), "two\r\n");
  EXPECT_FALSE(dir.Exists("T2"));
}

TEST_F(DosFilesTest, ReplaceOfALinkReplacesTheFileItNames) {
  dir.Put("REAL/DIR3", "old\r\n");
  ASSERT_EQ(::symlink((dir / "REAL/DIR3").c_str(), (dir / "DIR3").c_str()), 0);
  dir.Put("DNEW0012.003", "new\r\n");
  ASSERT_EQ(files.Replace("DNEW0012.003", "DIR3"), 0);
  struct stat st;
  ASSERT_EQ(::lstat((dir / "DIR3").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.Get("REAL/DIR3"), "new\r\n");
}

TEST_F(DosFilesTest, CopyKeepsBytesAndDate) {
  std::string bytes = "line\r\n\xB0\xB1\xB2\x1A";
  for (int i = 0; i < 20000; ++i) bytes += "more bytes ";
  dir.Put("DIRS/DIR3", bytes);
  dir.Put("DBKP0012.003", "older backup, longer than the new one ............");
  dir.Touch("DIRS/DIR3", 1000000000);
  ASSERT_EQ(files.Copy("dirs\\dir3", "dbkp0012.003"), 0);
  EXPECT_EQ(dir.Get("DBKP0012.003"), bytes);
  struct stat st;
  ASSERT_EQ(stat((dir / "DBKP0012.003").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1000000000);
  EXPECT_NE(files.Copy("DIRS\\DIR3", "dirs\\DIR3"), 0);
  EXPECT_EQ(dir.Get("DIRS/DIR3"), bytes);
  EXPECT_EQ(files.Copy("NOFILE", "X"), dos::kFileNotFound);
}

TEST_F(DosFilesTest, ReplaceInterruptedByKillLeavesOldOrNewWhole) {
  const std::string old_bytes(300 * 1024, 'O');
  const std::string new_bytes(900 * 1024, 'N');
  dir.Put("CONF0012.CFG", old_bytes);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DosFiles own(dir.path());
    for (int round = 0;; ++round) {
      std::unique_ptr<DosFile> out;
      if (own.OpenWrite("NEWCFG", &out) != 0) _exit(2);
      for (std::size_t i = 0; i < new_bytes.size(); i += 4096)
        out->Write(std::string_view(new_bytes).substr(i, 4096));
      if (out->Commit() != 0 || out->Close() != 0) _exit(3);
      if (own.Replace("NEWCFG", "conf0012.cfg") != 0) _exit(4);
      if (round == 0 && write(ready[1], "r", 1) != 1) _exit(5);
    }
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);  // at least one replace is done
  // Kill at some point inside the next rewrite; then look.
  for (int spin = 0; spin < 3; ++spin) {
    std::string now = dir.Get("CONF0012.CFG");
    EXPECT_TRUE(now == old_bytes || now == new_bytes) << "size " << now.size();
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "child ended with " << WEXITSTATUS(status);
  std::string after = dir.Get("CONF0012.CFG");
  EXPECT_TRUE(after == old_bytes || after == new_bytes) << "size " << after.size();
  close(ready[0]);
  close(ready[1]);
}

struct EscPressed {};

TEST(DosFilesTrapTest, KeyTrapUnwindsLongFileLoop) {
  TempFolder dir;
  std::string bytes;
  for (int i = 0; i < 5000; ++i)
    bytes += "FILE" + std::to_string(i) + ".ZIP  1234  01-01-95  text\r\n";
  dir.Put("DIR1", bytes);
  HeadlessPlatform hp(dir.path());
  hp.keys.Press("\x1B", 0, 100);
  int fired = 0;
  hp.keyboard.SetTrap("\x1B", [&] {
    ++fired;
    throw EscPressed{};
  });
  std::unique_ptr<DosFile> file;
  ASSERT_EQ(hp.files.OpenRead("dir1", &file), 0);
  int lines = 0;
  std::string line;
  EXPECT_THROW(
      {
        while (file->ReadLine(&line) == 0) ++lines;
      },
      EscPressed);
  EXPECT_EQ(fired, 1);
  EXPECT_GT(lines, 0);
  EXPECT_LT(lines, 5000);
}

// A copy cut short (a trapped key, Ctrl-C) leaves no part of a copy: the
// older file is kept whole where none of it was overwritten yet, else the
// destination goes (a key after the last byte finds the copy whole).
TEST(DosFilesTrapTest, CopyCutShortLeavesNoPartialCopy) {
  TempFolder dir;
  const std::string old_bytes = "older backup\r\n";
  for (std::size_t size : {std::size_t{1000}, std::size_t{300 * 1024}}) {
    const std::string bytes(size, 'n');
    dir.Put("DIR1", bytes);
    for (long step = 1; step < 20; ++step) {
      dir.Put("DBKP0001.001", old_bytes);
      HeadlessPlatform hp(dir.path());
      hp.keys.Press("\x1B", 0, step);
      hp.keyboard.SetTrap("\x1B", [] { throw EscPressed{}; });
      bool cut = false;
      try {
        hp.files.Copy("DIR1", "DBKP0001.001");
      } catch (const EscPressed&) {
        cut = true;
      }
      const std::string after =
          dir.Exists("DBKP0001.001") ? dir.Get("DBKP0001.001") : std::string("<none>");
      if (cut) {
        EXPECT_TRUE(after == old_bytes || after == "<none>" || after == bytes) << size << step;
      } else {
        EXPECT_EQ(after, bytes) << size << " " << step;
      }
    }
  }
}

}  // namespace
}  // namespace kalvo
