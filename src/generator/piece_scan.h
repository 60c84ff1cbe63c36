// The count of one large DIR file on several threads: the file is cut
// into pieces of a fixed size, each thread reads its pieces with pread
// and counts the entries of the lines that start in them, and the
// pieces' counts are added up in file order. Which line is a file entry
// is told by the line alone: its start (the byte before it a CR or a LF)
// and its first 21 characters. So a piece reads the byte before it and
// the 20 bytes after it as well, and every line, whatever edge falls
// inside it or its line end, is counted by the one piece it starts in.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "common/dir_entry.h"
#include "platform/dos/dos_file.h"

namespace kalvo {

/// The threads that the counts of large DIR files may add to the run's
/// own and its workers', shared by all of them, so that several large
/// files counted at once take no more threads than one.
class PieceThreads {
 public:
  explicit PieceThreads(int threads) : spare_(threads) {}
  /// Takes up to `wanted` threads; returns how many it took.
  int Take(int wanted);
  void Give(int threads) { spare_.fetch_add(threads, std::memory_order_relaxed); }

 private:
  std::atomic<int> spare_;
};

/// How a file is cut and read.
struct PiecePlan {
  /// A file of fewer bytes is counted on its own thread: below this the
  /// threads measured no faster (starting them costs about what they save
  /// on a file of a few megabytes).
  std::int64_t min_file_bytes = std::int64_t{8} << 20;
  /// 4 MB: 35 pieces in a file of 140 MB keep 8 threads busy to its end;
  /// pieces of 1 or 2 MB measured slower, and 8 MB left threads idle at
  /// the end.
  std::int64_t piece_bytes = std::int64_t{4} << 20;
  /// The bytes of one pread (a piece takes several): small enough that the
  /// bytes read are still in the processor's cache when they are counted.
  std::size_t read_bytes = std::size_t{256} << 10;
  /// Where the threads beyond the caller's come from; none when null.
  PieceThreads* threads = nullptr;
  /// The most threads one file takes besides the caller's.
  int max_helpers = 0;
};

/// True when `size` is large enough for CountInPieces under `plan`.
inline bool WorthPieces(std::int64_t size, const PiecePlan& plan) {
  return plan.threads != nullptr && plan.max_helpers > 0 && size >= plan.min_file_bytes &&
         size > plan.piece_bytes;
}

/// Counts into `totals` the file entries of the lines of `file` (opened
/// for reading, nothing read yet, `size` bytes when opened) that start
/// before the offset it returns, a piece's start or `size`: the counts a
/// scan on one thread has there. Counting stops early at a piece that
/// could not be read (the line readers, from that offset on with
/// DosFile::ResumeAt, then meet the error and report it as usual), and
/// when `go_on` returns false. `go_on` is called on the calling thread
/// between its pieces with the counts of the pieces added so far; it may
/// unwind (Esc), and the other threads are stopped first.
std::int64_t CountInPieces(const DosFile& file, std::int64_t size, const PiecePlan& plan,
                           EntryTotals& totals,
                           const std::function<bool(const EntryTotals&)>& go_on);

}  // namespace kalvo
