// Copying the rest of a text file line by line: the lines that end in
// CR LF go out as they stand, found 64 bytes at a time, the others one at
// a time, each with CR LF, so a DIR file of a hundred thousand lines costs
// a few block copies.
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/dos/buffered_lines.h"
#include "platform/dos/dos_files.h"

namespace kalvo {

namespace {

/// Blocks looked at between two services of the trapped keys: 4 KB.
constexpr int kBlocksPerService = 64;

/// Bit i: byte i of the 64 at `at` is `c`.
std::uint64_t ByteMask(const char* at, char c) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  std::uint64_t mask = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * part));
    const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
    mask |= static_cast<std::uint64_t>(bits) << (16 * part);
  }
  return mask;
#else
  std::uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) mask |= static_cast<std::uint64_t>(at[i] == c) << i;
  return mask;
#endif
}

// The end of the run of lines from `p` on (the start of a line) that each
// end in CR LF, looked for in whole 64-byte blocks below `limit`: just
// after the last LF of the run, or `p` when the run is empty in those
// blocks. A lone CR or LF ends the run before its line.
const char* EndOfCrLfRun(const char* p, const char* limit, TrapService* traps) {
  const char* run_end = p;
  // A CR in the last byte of the block before, whose LF is this block's
  // first byte. The first block starts a line: a LF there stands alone.
  std::uint64_t cr_carry = 0;
  int blocks = 0;
  for (; limit - p >= 64; p += 64) {
    if (traps != nullptr && ++blocks % kBlocksPerService == 0) traps->ServiceTraps();
    const std::uint64_t cr = ByteMask(p, '\r');
    const std::uint64_t lf = ByteMask(p, '\n');
    // In CR LF lines each LF follows a CR and each CR comes before a LF:
    // the LFs are the CRs moved one byte on. The first bit where they
    // differ is a lone LF, or the byte after a lone CR.
    const std::uint64_t expected = (cr << 1) | cr_carry;
    const std::uint64_t wrong = lf ^ expected;
    std::uint64_t good_lf = lf;
    if (wrong != 0) good_lf &= (wrong & -wrong) - 1;  // the LFs below the first wrong bit
    if (good_lf != 0) run_end = p + (63 - __builtin_clzll(good_lf)) + 1;
    if (wrong != 0) break;
    cr_carry = cr >> 63;
  }
  return run_end;
}

}  // namespace

int DosFile::CopyLinesTo(DosFile& out) {
  DosFile& in = *this;
  for (;;) {
    int error = dos::kOk;
    bool took = false;
    in.ReadBufferedBytes([&](DosFile::BufferedBytes& bytes) {
      const char* end = EndOfCrLfRun(bytes.begin(), bytes.limit(), bytes.traps());
      if (end == bytes.begin()) return;
      // Taken before the write, which may unwind (Ctrl-C).
      bytes.Took(end);
      took = true;
      error =
          out.Write(std::string_view(bytes.begin(), static_cast<std::size_t>(end - bytes.begin())));
    });
    if (error != dos::kOk) return error;
    if (took) continue;
    // One line the general way: a line that does not end in CR LF, one
    // that runs past the buffer, or the last few bytes of it.
    std::string_view piece;
    bool more = false;
    error = in.ReadLinePiece(&piece, &more);
    if (error == dos::kInputPastEnd) return dos::kOk;
    if (error != dos::kOk) return error;
    while (more) {
      if ((error = out.Write(piece)) != dos::kOk) return error;
      if ((error = in.ReadLinePiece(&piece, &more)) != dos::kOk) return error;
    }
    if ((error = out.WriteLine(piece)) != dos::kOk) return error;
  }
}

}  // namespace kalvo
