// The pieces of a large DIR file counted on several threads, and their
// counts added up in file order.
#include "generator/piece_scan.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/dir_line_rules.h"
#include "platform/dos/buffered_lines.h"

namespace kalvo {

int PieceThreads::Take(int wanted) {
  int spare = spare_.load(std::memory_order_relaxed);
  for (;;) {
    int taken = std::clamp(wanted, 0, std::max(spare, 0));
    if (taken == 0) return 0;
    if (spare_.compare_exchange_weak(spare, spare - taken, std::memory_order_relaxed)) return taken;
  }
}

namespace {

/// The line's first 20 characters and the digit of its column 21.
constexpr std::size_t kLookAhead = 20;
/// The mask blocks of one CandidateMasks call.
constexpr std::size_t kBatchChunks = 1024;

/// Calls `visit(const char* line)` for each line of 21 characters or more
/// with a digit in column 21 that starts in [at, at + length). The bytes
/// from `at` are there for 64 * `chunks` bytes (the caller pads them with
/// line ends past what it read), which covers `length` and the 20 bytes
/// after it; `after_end` says whether the byte before `at` is a CR or a
/// LF, or `at` is the start of the file.
template <typename Visit>
void ForEachCandidate(const char* at, std::size_t length, std::size_t chunks, bool after_end,
                      Visit&& visit) {
  std::uint64_t starts[kBatchChunks];
  std::uint64_t candidates[kBatchChunks];
  std::uint64_t occupied[kBatchChunks / 64];
  line_scan::CandidateCarry carry;
  carry.end = after_end ? 1 : 0;
  std::uint64_t starts_before = 0;
  for (std::size_t done = 0; done < chunks;) {
    const std::size_t count = std::min(kBatchChunks, chunks - done);
    const char* batch = at + 64 * done;
    line_scan::CandidateMasks(batch, count, false, starts, candidates, occupied, &carry);
    line_scan::ForEachLongCandidate(
        batch, count, starts, candidates, occupied,
        starts_before, [&](const char* line) __attribute__((always_inline)) {
          // A line that starts at the end or later is the next
          // piece's.
          if (static_cast<std::size_t>(line - at) < length) visit(line);
        });
    starts_before = starts[count - 1];
    done += count;
  }
}

/// The counts of one piece, in the figures EntryTotals::AddPlainEntries
/// takes.
struct PieceTally {
  std::int64_t entries = 0;
  std::int64_t leading_zeros = 0;
  std::int64_t sum = 0;
  bool plain = true;  ///< every size had the common form

  __attribute__((always_inline)) void Add(const char* line) {
    std::uint64_t size;
    plain &= dir_entry_detail::PlainSizeField(line + 12, &size);
    sum += static_cast<std::int64_t>(size);
    ++entries;
    leading_zeros += sum == 0;
  }
};

/// A read buffer for the pieces, with room for the byte before a read,
/// the 20 bytes after it and the padding of its last block.
class PieceBuffer {
 public:
  explicit PieceBuffer(std::size_t read_bytes) : bytes_(read_bytes + kLookAhead + 1 + 128, '\n') {}

  /// Reads the bytes of [from, to) and the 20 after them (as far as `size`)
  /// and calls `visit` for the candidate lines that start in [from, to).
  /// False when the file could not be read, or gave fewer bytes than it
  /// had when opened.
  template <typename Visit>
  bool Count(const DosFile& file, std::int64_t size, std::int64_t from, std::int64_t to,
             Visit&& visit) {
    // The byte before `from` tells whether a line starts there; the start
    // of the file is the start of a line.
    const std::int64_t read_from = from == 0 ? 0 : from - 1;
    const std::int64_t read_to = std::min(to + static_cast<std::int64_t>(kLookAhead), size);
    const std::size_t want = static_cast<std::size_t>(read_to - read_from);
    char* into = bytes_.data() + (from == 0 ? 1 : 0);
    std::size_t got = 0;
    if (file.ReadAt(read_from, into, want, &got) != dos::kOk || got != want) return false;
    const char* at = bytes_.data() + 1;
    const std::size_t length = static_cast<std::size_t>(to - from);
    const std::size_t filled = static_cast<std::size_t>(read_to - from);
    const std::size_t chunks = (length + kLookAhead + 63) / 64;
    // Line ends past the bytes read: no line there is long enough to
    // count, and none of this read's lines runs on into them.
    std::fill(bytes_.data() + 1 + filled, bytes_.data() + 1 + 64 * chunks, '\n');
    const char before = from == 0 ? '\n' : bytes_[0];
    ForEachCandidate(at, length, chunks, before == '\r' || before == '\n', [&](const char* line) {
      if (dir_line_detail::IsLongLineFileEntry(line)) visit(line);
    });
    return true;
  }

 private:
  std::string bytes_;
};

/// One piece's outcome.
struct Piece {
  std::atomic<bool> done{false};
  bool read = false;
  PieceTally tally;
};

}  // namespace

std::int64_t CountInPieces(const DosFile& file, std::int64_t size, const PiecePlan& plan,
                           EntryTotals& totals,
                           const std::function<bool(const EntryTotals&)>& go_on) {
  const std::int64_t piece_bytes = std::max<std::int64_t>(plan.piece_bytes, 1);
  const std::int64_t count = (size + piece_bytes - 1) / piece_bytes;
  const std::size_t read_bytes = std::max<std::size_t>(plan.read_bytes, 1);
  std::vector<Piece> pieces(static_cast<std::size_t>(count));
  std::atomic<std::int64_t> next{0};
  std::atomic<bool> stop{false};

  // Counts the piece's lines with `visit`, a read at a time.
  auto count_piece = [&](PieceBuffer& buffer, std::int64_t index, auto&& visit) {
    const std::int64_t end = std::min(size, (index + 1) * piece_bytes);
    for (std::int64_t from = index * piece_bytes; from < end;) {
      const std::int64_t to = std::min(end, from + static_cast<std::int64_t>(read_bytes));
      if (!buffer.Count(file, size, from, to, visit)) return false;
      from = to;
    }
    return true;
  };
  // Takes the next piece not taken; false when there is none.
  auto take_one = [&](PieceBuffer& buffer) {
    if (stop.load(std::memory_order_relaxed)) return false;
    const std::int64_t index = next.fetch_add(1, std::memory_order_relaxed);
    if (index >= count) return false;
    Piece& piece = pieces[static_cast<std::size_t>(index)];
    piece.read = count_piece(buffer, index, [&](const char* line) { piece.tally.Add(line); });
    // The pieces after one that could not be read are left to the line
    // readers; those before it were all taken, and are finished.
    if (!piece.read) stop.store(true, std::memory_order_relaxed);
    piece.done.store(true, std::memory_order_release);
    return true;
  };

  // The helpers are stopped and joined on every way out, an unwinding
  // go_on included, before the pieces they write to go.
  struct Helpers {
    PieceThreads* budget;
    std::atomic<bool>& stop;
    int taken = 0;
    std::vector<std::thread> threads;
    ~Helpers() { Join(); }
    void Join() {
      stop.store(true, std::memory_order_relaxed);
      for (std::thread& thread : threads) thread.join();
      threads.clear();
      if (taken > 0) budget->Give(taken);
      taken = 0;
    }
  } helpers{plan.threads, stop, 0, {}};
  if (plan.threads != nullptr) {
    const int wanted = static_cast<int>(
        std::min<std::int64_t>(plan.max_helpers, std::max<std::int64_t>(count - 1, 0)));
    helpers.taken = plan.threads->Take(wanted);
  }
  try {
    helpers.threads.reserve(static_cast<std::size_t>(helpers.taken));
    for (int i = 0; i < helpers.taken; ++i) {
      helpers.threads.emplace_back([&, read_bytes] {
        PieceBuffer buffer(read_bytes);
        while (take_one(buffer)) {
        }
      });
    }
  } catch (const std::system_error&) {
    // No thread to be had: the threads that started, and this one, count.
  } catch (const std::bad_alloc&) {
  }

  // This thread counts pieces too, and adds up the pieces done in order.
  PieceBuffer buffer(read_bytes);
  std::int64_t added = 0;
  bool failed = false;
  auto add_done = [&] {
    while (!failed && added < count) {
      Piece& piece = pieces[static_cast<std::size_t>(added)];
      if (!piece.done.load(std::memory_order_acquire)) return;
      if (!piece.read) {
        failed = true;
        return;
      }
      const PieceTally& tally = piece.tally;
      if (!tally.plain || !totals.AddPlainEntries(tally.entries, tally.leading_zeros, tally.sum)) {
        // A size of another form, or a sum past what adds up exactly in
        // pieces: this piece is counted again, entry by entry, after
        // those before it.
        if (!count_piece(buffer, added, [&](const char* line) {
              totals.Add(std::string_view(line, kLookAhead + 1));
            })) {
          failed = true;
          return;
        }
      }
      ++added;
    }
  };
  // go_on is asked before each piece this thread takes, the first one
  // too: helpers may take every piece while this thread waits for a core,
  // and an Esc is still seen.
  for (;;) {
    if (!go_on(totals)) {
      stop.store(true, std::memory_order_relaxed);
      break;
    }
    if (!take_one(buffer)) break;
    add_done();
  }
  helpers.Join();
  add_done();
  return added < count ? added * piece_bytes : size;
}

}  // namespace kalvo
