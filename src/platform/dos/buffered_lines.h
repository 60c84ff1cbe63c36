// The DIR scan's fast line reading: line ends found with vector compares,
// and DosFile::ReadBufferedLines, which hands the caller every whole line
// of the read buffer in one inlined loop. Only the code that reads lines
// by the million includes this header (the file layer and the
// generator's DIR scan); every other program reads through ReadLine and
// ReadLineView of dos_files.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/dos/dos_files.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace kalvo {

namespace line_scan {

/// The first CR or LF in [p, end), or nullptr when there is none in the
/// bytes looked at (up to the last 15 or fewer are left: the caller then
/// takes the general path; an `end` below `p` is no bytes). Inline, so
/// that a loop over millions of short lines pays no call per line.
inline const char* FindLineEndQuick(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  auto ends = [&](const char* at) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
  };
  while (end - p >= 32) {
    unsigned mask = ends(p) | (ends(p + 16) << 16);
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 32;
  }
  if (end - p >= 16) {
    unsigned mask = ends(p);
    if (mask != 0) return p + __builtin_ctz(mask);
  }
#else
  for (; p < end; ++p) {
    if (*p == '\r' || *p == '\n') return p;
  }
#endif
  return nullptr;
}

/// The line ends of `chunks` blocks of 64 bytes from `at`, a bit mask per
/// block in `masks` (bit 0 for the block's first byte): every lone CR,
/// every lone LF, and the CR of each CR LF. The LF of a CR LF is left
/// out, so each bit is one line end. `*cr_before` says whether the byte
/// before `at` is a CR, and comes back for the byte after the last block.
/// Compiled for AVX2 and for SSE2; the processor's best is taken.
void EndMasks(const char* at, std::size_t chunks, std::uint64_t* masks, std::uint64_t* cr_before);

/// What CandidateMasks carries from one block to the next.
struct CandidateCarry {
  std::uint64_t end = 0;     ///< the last byte of the block before is a CR or a LF (bit 0)
  std::uint64_t starts = 0;  ///< the line starts of the block before
};

/// For `chunks` blocks of 64 bytes from `at`: in `starts` a bit for every
/// byte that begins a line of one character or more (after a lone CR, a
/// lone LF or a CR LF; bit 0 of the first block also when
/// `first_block_starts`, the call beginning at a line start), and in
/// `candidates` a bit for every digit 20 bytes after such a line start: in
/// column 21 of that line when the line is long enough (the caller tells
/// from the starts), the only lines that can be file entries. A line start
/// decided by the byte after the last block (after a CR as its last byte)
/// is not in these masks. Empty lines have no start here: a line start is
/// found as a byte that is neither CR nor LF after one that is, which
/// costs less than telling each CR LF from a lone CR. Bit c % 64 of
/// `occupied[c / 64]` tells whether block c has a candidate, so that the
/// caller passes over the blocks without one with no test for each.
/// Compiled for AVX2 and for SSE2; the processor's best is taken.
void CandidateMasks(const char* at, std::size_t chunks, bool first_block_starts,
                    std::uint64_t* starts, std::uint64_t* candidates, std::uint64_t* occupied,
                    CandidateCarry* carry);

/// Calls `visit(const char* line)`, in file order, for each candidate of
/// the `chunks` blocks from `batch` (as CandidateMasks found them) whose
/// line has 21 characters or more: no line starts after the line's own
/// start up to its column 21. `starts_before` is the line starts of the
/// block before the batch.
template <typename Visit>
__attribute__((always_inline)) inline void ForEachLongCandidate(
    const char* batch, std::size_t chunks, const std::uint64_t* starts,
    const std::uint64_t* candidates, const std::uint64_t* occupied, std::uint64_t starts_before,
    Visit&& visit) {
  for (std::size_t group = 0; group * 64 < chunks; ++group) {
    for (std::uint64_t blocks = occupied[group]; blocks != 0; blocks &= blocks - 1) {
      std::size_t c = group * 64 + static_cast<std::size_t>(__builtin_ctzll(blocks));
      const char* block = batch + 64 * c;
      std::uint64_t found = candidates[c];
      // The line starts of this block and the one before: a candidate's
      // bit is 20 bytes after its line's start, and the 20 bits below it
      // must hold no other start.
      unsigned __int128 window = (static_cast<unsigned __int128>(starts[c]) << 64) |
                                 (c != 0 ? starts[c - 1] : starts_before);
      do {
        int bit = __builtin_ctzll(found);
        found &= found - 1;
        if (((window >> (bit + 45)) & 0xFFFFF) != 0) continue;  // a shorter line
        visit(block + bit - 20);
      } while (found != 0);
    }
  }
}

}  // namespace line_scan

template <typename Visit>
inline void DosFile::ReadBufferedLines(Visit&& visit) {
  const char* data = buffer_.data();
  // The last byte read is left out: the byte after a line end is always
  // there to tell CR LF from a lone CR. What is left near the end of the
  // buffer goes to ReadLineView. quick_end_ is 0 for a closed file, one
  // being written and one inside a long line: the loop then finds no block
  // to look at.
  const char* limit = data + quick_end_ - (quick_end_ != 0);
  const char* start = data + pos_;
  // A line starts at pos_, so the byte before it ends a line: were it a
  // CR, a LF after it would have been taken with it.
  std::uint64_t cr_before = 0;
  std::uint64_t* masks = files_.line_end_masks_;
  // Looked up once: the loop is the scan's innermost.
  TrapService* traps = files_.traps_;
  // Each byte is looked at once, 64 at a time, and a line costs one bit
  // search whatever its length. The masks of a whole buffer are made in
  // one call, so this loop holds no call but the visit.
  for (const char* base = start; limit - base >= 64;) {
    std::size_t chunks =
        std::min<std::size_t>(static_cast<std::size_t>(limit - base) / 64, DosFiles::kMaskChunks);
    line_scan::EndMasks(base, chunks, masks, &cr_before);
    for (std::size_t c = 0; c < chunks; ++c, base += 64) {
      for (std::uint64_t ends = masks[c]; ends != 0; ends &= ends - 1) {
        const char* stop = base + __builtin_ctzll(ends);
        if (traps != nullptr) traps->ServiceTraps();
        bool cr_lf = (stop[0] == '\r') & (stop[1] == '\n');
        std::string_view line(start, static_cast<std::size_t>(stop - start));
        start = stop + 1 + static_cast<std::size_t>(cr_lf);
        // Stored before the visit: a trap handler run inside it may close
        // this file and then unwind, and nothing here touches the file
        // after that. (A visit that returns must not have closed it.)
        pos_ = static_cast<std::size_t>(start - data);
        visit(line);
      }
    }
  }
}

}  // namespace kalvo

namespace kalvo {

template <typename Scan>
inline void DosFile::ReadBufferedBytes(Scan&& scan) {
  const char* data = buffer_.data();
  // As in ReadBufferedLines: the last byte read is the limit, and
  // quick_end_ is 0 whenever no line may be taken this way.
  const char* limit = data + quick_end_ - (quick_end_ != 0);
  const char* begin = data + pos_;
  if (limit - begin < 64) return;
  BufferedBytes bytes(*this, begin, limit, files_.traps_);
  scan(bytes);
}

template <typename Visit>
inline bool DosFile::ReadBufferedCandidates(Visit&& visit) {
  const char* data = buffer_.data();
  // As in ReadBufferedLines: the last byte read is left out, and what is
  // left near the end of the buffer goes to ReadLineView.
  const char* limit = data + quick_end_ - (quick_end_ != 0);
  const std::size_t pos_at_call = pos_;
  const char* base = data + pos_;
  line_scan::CandidateCarry carry;
  std::uint64_t* starts = files_.line_end_masks_;
  std::uint64_t* candidates = files_.candidate_masks_;
  std::uint64_t* occupied = files_.occupied_blocks_;
  TrapService* traps = files_.traps_;
  // A candidate is handed on once a line has started after it, so its line
  // is whole in the bytes looked at: the last one found waits for the next
  // one, or for the end of the batch. A line still open at the end is left,
  // with pos_ at its start, to the readers that follow.
  const char* waiting = nullptr;
  const char* last_start = base;
  std::uint64_t starts_before = 0;  // of the block before the batch
  bool first = true;
  while (limit - base >= 64) {
    if (traps != nullptr) traps->ServiceTraps();
    std::size_t chunks =
        std::min<std::size_t>(static_cast<std::size_t>(limit - base) / 64, DosFiles::kMaskChunks);
    line_scan::CandidateMasks(base, chunks, first, starts, candidates, occupied, &carry);
    first = false;
    const char* batch = base;
    base += 64 * chunks;
    line_scan::ForEachLongCandidate(
        batch, chunks, starts, candidates, occupied,
        starts_before, [&](const char* line) __attribute__((always_inline)) {
          if (waiting != nullptr) visit(waiting);
          waiting = line;
        });
    for (std::size_t c = chunks; c-- > 0;) {
      if (starts[c] != 0) {
        last_start = batch + 64 * c + 63 - __builtin_clzll(starts[c]);
        break;
      }
    }
    starts_before = starts[chunks - 1];
    if (waiting != nullptr && waiting < last_start) {
      visit(waiting);
      waiting = nullptr;
    }
    // Stored before the traps are serviced again: a trap handler may close
    // this file and unwind.
    pos_ = static_cast<std::size_t>(last_start - data);
  }
  return last_start != data + pos_at_call;
}

}  // namespace kalvo
