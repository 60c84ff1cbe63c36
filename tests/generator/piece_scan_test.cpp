// A large DIR file counted in pieces on several threads gives the counts
// of the scan on one thread, wherever the pieces' edges fall: inside a
// CR LF, after a Ctrl-Z, inside a long line, on a continuation line, on an
// empty line, at the start and the end of the file; and a piece that
// cannot be read leaves the rest to the line readers, which go on from it.
#include "generator/piece_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "generator/entry_scan.h"
#include "support/fault_seam.h"
#include "support/temp_folder.h"

namespace kalvo {
namespace {

struct Counts {
  double files = 0;
  double bytes = 0;
  bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << c.files << " files, " << c.bytes << " bytes";
}

/// The scan's one-thread loop from where `dir` stands, as the workers run it.
void CountLines(DosFile& dir, EntryTotals& totals) {
  for (;;) {
    CountBufferedEntries(dir, totals);
    std::string_view line;
    int error = dir.ReadLineView(&line);
    if (error == dos::kInputPastEnd) return;
    ASSERT_EQ(error, 0);
    CountLine(line, totals);
  }
}

class PieceScanTest : public ::testing::Test {
 protected:
  PieceScanTest() : files_(folder_.path()) {}

  Counts OneThread(const std::string& bytes) {
    folder_.Put("DIR1", bytes);
    std::unique_ptr<DosFile> dir;
    EXPECT_EQ(files_.OpenRead("DIR1", &dir), 0);
    EntryTotals totals;
    CountLines(*dir, totals);
    return {totals.files(), totals.bytes()};
  }

  /// Counts DIR1 in pieces of `piece_bytes`, read `read_bytes` at a time,
  /// with up to `helpers` threads besides this one, then the rest (after a
  /// piece that could not be read) with the line readers. `*counted` is
  /// where the pieces stopped.
  Counts InPieces(std::int64_t piece_bytes, std::size_t read_bytes, int helpers,
                  std::int64_t* counted = nullptr) {
    std::unique_ptr<DosFile> dir;
    EXPECT_EQ(files_.OpenRead("DIR1", &dir), 0);
    std::int64_t size = -1;
    EXPECT_TRUE(dir->WholeAhead(&size));
    PieceThreads threads(helpers);
    PiecePlan plan;
    plan.piece_bytes = piece_bytes;
    plan.read_bytes = read_bytes;
    plan.threads = &threads;
    plan.max_helpers = helpers;
    EntryTotals totals;
    std::int64_t done =
        CountInPieces(*dir, size, plan, totals, [](const EntryTotals&) { return true; });
    if (counted != nullptr) *counted = done;
    if (done < size) {
      EXPECT_EQ(dir->ResumeAt(done), 0);
      CountLines(*dir, totals);
    }
    return {totals.files(), totals.bytes()};
  }

  TempFolder folder_;
  DosFiles files_;
};

// Every kind of line, each next to the others: with pieces of one byte an
// edge falls between every two bytes.
const std::string kEveryLine =
    std::string(
        "ZERO.ZIP            0  first entry, taken back by the zero rule\r\n"
        "%KLV\r\n"
        "%C:\\PCB\\HEADS\\KLV0012.001 header line of digits 1\r\n"
        "@X0E  Heading with a digit 1234567\r\n"
        "A.ZIP             100  01-02-94  entry\r\n"
        "                               | continuation line 12345\r\n"
        "\r\n"
        "\r\n"
        "B.ZIP             200  lone LF ends it\n"
        "C.ZIP             300  lone CR ends it\r"
        "D.ZIP             400  after a lone CR\r\n"
        "\n\r\n\r"
        "E.ZIP             5\x1A"
        "0  Ctrl-Z inside the size field\r\n"
        "\x1A"
        "F.ZIP             600  after a Ctrl-Z at a line start\r\n"
        "G.ZIP    -1E2       7  sign and exponent\r\n"
        "H.ZIP          1.25E2  point and exponent\r\n"
        "-DASHES-------------8  dashes start an entry\r\n"
        "SHORT.ZIP          9\r\n"
        "TWENTY.ZIP  1234567\r\n"
        "8 on the next line\r\n"
        "LONG.ZIP          800  ") +
    std::string(700, 'x') + " 123456789012345678901234\r\n" +
    "I.ZIP             900  CR LF split\r\n"
    "J.ZIP            1000  last line, no line end, then Ctrl-Z\x1A";

TEST_F(PieceScanTest, EdgesAtEveryByteGiveTheCountsOfOneThread) {
  const Counts alone = OneThread(kEveryLine);
  ASSERT_EQ(alone, (Counts{11, 3832}));
  const std::int64_t size = static_cast<std::int64_t>(kEveryLine.size());
  for (std::int64_t piece : {std::int64_t{1}, std::int64_t{2}, std::int64_t{21}, std::int64_t{22},
                             std::int64_t{64}, std::int64_t{333}, size - 1}) {
    for (std::size_t read : {std::size_t{1}, std::size_t{5}, std::size_t{64}, std::size_t{4096}}) {
      for (int helpers : {0, 3})
        EXPECT_EQ(InPieces(piece, read, helpers), alone)
            << "pieces of " << piece << ", reads of " << read << ", " << helpers << " helpers";
    }
  }
}

// Random lines of the bytes the entry test looks at, and of line ends.
TEST_F(PieceScanTest, RandomFilesGiveTheCountsOfOneThread) {
  std::mt19937 random(26);
  const std::string alphabet = "AZ09 -%KLV@X.\r\n\x1A";
  for (int round = 0; round < 40; ++round) {
    std::string text;
    const int lines = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < lines; ++i) {
      // Mostly entries, some with a byte changed, and lines of noise.
      std::string line = "FILE" + std::to_string(i) + ".ZIP";
      line.resize(12, ' ');
      std::string size = std::to_string(std::uniform_int_distribution<int>(0, 999999)(random));
      line += std::string(9 - size.size(), ' ') + size + "  01-02-94  text";
      int change = std::uniform_int_distribution<int>(0, 30)(random);
      if (change < static_cast<int>(line.size()) && change % 3 == 0)
        line[static_cast<std::size_t>(change)] =
            alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
      if (change > 25) {
        line.clear();
        for (int n = change - 20; n > 0; --n)
          line +=
              alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
      }
      const char* ends[] = {"\r\n", "\r", "\n", "", "\r\n\r\n"};
      text += line + ends[std::uniform_int_distribution<int>(0, 4)(random)];
    }
    const Counts alone = OneThread(text);
    for (std::int64_t piece : {1, 7, 40, 200}) {
      EXPECT_EQ(InPieces(piece, 16, 2), alone) << "round " << round << ", pieces of " << piece;
    }
  }
}

// Sums the pieces cannot add up on their own: a size near the largest a
// double holds exactly, after which the sum goes on in doubles, sizes that
// bring a negative sum back to zero, a fraction; and entries of size 0
// before the first that gives bytes, which the zero rule takes back.
TEST_F(PieceScanTest, SumsAcrossPiecesGiveTheCountsOfOneThread) {
  struct Case {
    const char* name;
    std::string first;  // the size field of the first entry
    int zeros;          // entries of size 0 after it
    const char* rest;   // the size field of each entry after those
  } cases[] = {
      {"past 2^52", "4.5035E15", 0, "999999999"},
      {"negative back to zero", "     -600", 0, "      100"},
      {"fraction", "      0.5", 0, "        3"},
      {"zero sizes first", "        0", 40, "       10"},
  };
  for (const Case& c : cases) {
    std::string text = "FIRST.ZIP   " + c.first + "  01-02-94\r\n";
    for (int i = 0; i < c.zeros; ++i) text += "ZERO.ZIP            0  01-02-94\r\n";
    for (int i = 0; i < 150; ++i) text += "NEXT.ZIP    " + std::string(c.rest) + "  01-02-94\r\n";
    const Counts alone = OneThread(text);
    for (std::int64_t piece : {33, 100, 1000})
      EXPECT_EQ(InPieces(piece, 64, 2), alone) << c.name << ", pieces of " << piece;
  }
}

TEST_F(PieceScanTest, APieceThatCannotBeReadLeavesTheRestToTheLineReaders) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += "FILE" + std::to_string(1000 + i) + ".ZIP      100  x\r\n";
  const Counts alone = OneThread(text);
  for (int helpers : {0, 3}) {
    for (int at : {1, 2, 9, 30}) {
      testing::FaultPlan plan;
      plan.fail_read_at = at;  // one read fails, the next may succeed
      std::int64_t counted = 0;
      Counts counts;
      {
        testing::ScopedFaultPlan faults(plan);
        counts = InPieces(300, 100, helpers, &counted);
      }
      EXPECT_LT(counted, static_cast<std::int64_t>(text.size())) << "read " << at;
      EXPECT_EQ(counted % 300, 0);
      EXPECT_EQ(counts, alone) << "read " << at << ", " << helpers << " helpers";
    }
  }
  // Every read fails: nothing is counted in pieces.
  testing::FaultPlan plan;
  plan.bad_file = "DIR1";
  testing::ScopedFaultPlan faults(plan);
  std::unique_ptr<DosFile> dir;
  ASSERT_EQ(files_.OpenRead("DIR1", &dir), 0);
  PieceThreads threads(3);
  PiecePlan pieces;
  pieces.piece_bytes = 300;
  pieces.threads = &threads;
  pieces.max_helpers = 3;
  EntryTotals totals;
  EXPECT_EQ(CountInPieces(*dir, static_cast<std::int64_t>(text.size()), pieces, totals,
                          [](const EntryTotals&) { return true; }),
            0);
  EXPECT_EQ(totals.files(), 0);
}

// Esc unwinds from `go_on`: the helpers stop and give their threads
// back before the pieces they count into go, however many pieces they
// took while this thread waited. A `go_on` that says stop ends the count
// at a piece's start (counted by this thread alone, so the stop comes
// before the end whatever the helpers' speed).
TEST_F(PieceScanTest, AGoOnThatUnwindsOrStopsEndsTheCount) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "FILE" + std::to_string(1000 + i) + ".ZIP      100  x\r\n";
  folder_.Put("DIR1", text);
  const std::int64_t size = static_cast<std::int64_t>(text.size());
  PieceThreads threads(3);
  PiecePlan plan;
  plan.piece_bytes = 64;
  plan.read_bytes = 64;
  plan.threads = &threads;
  plan.max_helpers = 3;
  struct Esc {};
  for (bool unwind : {true, false}) {
    plan.max_helpers = unwind ? 3 : 0;
    std::unique_ptr<DosFile> dir;
    ASSERT_EQ(files_.OpenRead("DIR1", &dir), 0);
    EntryTotals totals;
    int calls = 0;
    // The first call comes before any piece this thread takes.
    auto go_on = [&](const EntryTotals&) {
      if (++calls < (unwind ? 1 : 3)) return true;
      if (unwind) throw Esc{};
      return false;
    };
    if (unwind) {
      EXPECT_THROW(CountInPieces(*dir, size, plan, totals, go_on), Esc);
    } else {
      std::int64_t counted = CountInPieces(*dir, size, plan, totals, go_on);
      EXPECT_LT(counted, size);
      EXPECT_EQ(counted % 64, 0);
    }
    EXPECT_EQ(threads.Take(3), 3) << unwind;
    threads.Give(3);
  }
}

TEST(PieceThreadsTest, FilesCountedAtOnceShareTheThreads) {
  PieceThreads threads(7);
  EXPECT_EQ(threads.Take(5), 5);
  EXPECT_EQ(threads.Take(5), 2);
  EXPECT_EQ(threads.Take(1), 0);
  threads.Give(5);
  EXPECT_EQ(threads.Take(9), 5);
}

}  // namespace
}  // namespace kalvo
