// Line ends found 64 bytes at a time, for the buffered line loop of
// DosFile: one pass over a buffer with vector compares gives a bit per
// line end.
#include <algorithm>
#include <cstdint>

#include "platform/dos/buffered_lines.h"

namespace kalvo::line_scan {
namespace {

// One bit per line end, from the bits of the CRs and the LFs: a LF right
// after a CR belongs to that CR.
inline std::uint64_t CombineEnds(std::uint64_t cr, std::uint64_t lf, std::uint64_t* cr_before) {
  std::uint64_t lf_after_cr = lf & ((cr << 1) | *cr_before);
  *cr_before = cr >> 63;
  return (cr | lf) & ~lf_after_cr;
}

void EndMasksPortable(const char* at, std::size_t chunks, std::uint64_t* masks,
                      std::uint64_t* cr_before) {
  // The carry in a local: `masks` might alias it, which would keep it in
  // memory from one block to the next.
  std::uint64_t carry = *cr_before;
  for (std::size_t c = 0; c < chunks; ++c, at += 64) {
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
#if defined(__SSE2__)
    const __m128i cr_bytes = _mm_set1_epi8('\r');
    const __m128i lf_bytes = _mm_set1_epi8('\n');
    for (int i = 0; i < 4; ++i) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
      cr |= static_cast<std::uint64_t>(
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr_bytes))))
            << (16 * i);
      lf |= static_cast<std::uint64_t>(
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf_bytes))))
            << (16 * i);
    }
#else
    for (int i = 0; i < 64; ++i) {
      cr |= static_cast<std::uint64_t>(at[i] == '\r') << i;
      lf |= static_cast<std::uint64_t>(at[i] == '\n') << i;
    }
#endif
    masks[c] = CombineEnds(cr, lf, &carry);
  }
  *cr_before = carry;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) inline std::uint64_t Bits(__m256i eq) {
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(eq)));
}

/// Loads 64 bytes as two halves and gives their CR and LF bits.
__attribute__((target("avx2"))) inline void LoadCrLf(const char* at, __m256i* low, __m256i* high,
                                                     std::uint64_t* cr, std::uint64_t* lf) {
  const __m256i cr_bytes = _mm256_set1_epi8('\r');
  const __m256i lf_bytes = _mm256_set1_epi8('\n');
  *low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  *high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
  *cr = Bits(_mm256_cmpeq_epi8(*low, cr_bytes)) | Bits(_mm256_cmpeq_epi8(*high, cr_bytes)) << 32;
  *lf = Bits(_mm256_cmpeq_epi8(*low, lf_bytes)) | Bits(_mm256_cmpeq_epi8(*high, lf_bytes)) << 32;
}

__attribute__((target("avx2"))) void EndMasksAvx2(const char* at, std::size_t chunks,
                                                  std::uint64_t* masks, std::uint64_t* cr_before) {
  std::uint64_t carry = *cr_before;
  for (std::size_t c = 0; c < chunks; ++c, at += 64) {
    __m256i low, high;
    std::uint64_t cr, lf;
    LoadCrLf(at, &low, &high, &cr, &lf);
    masks[c] = CombineEnds(cr, lf, &carry);
  }
  *cr_before = carry;
}
#endif

// The candidate mask of one block from its line starts and digits and
// the starts of the block before: a digit 20 bytes after a line start.
inline std::uint64_t Candidates(std::uint64_t starts, std::uint64_t digits,
                                std::uint64_t starts_before) {
  return ((starts << 20) | (starts_before >> 44)) & digits;
}

// The line starts of one block from its line-end bytes (CR and LF): a
// byte that is neither, after one that is. That is the byte after a lone
// CR, a lone LF or a CR LF, except where an empty line starts: no file
// entry begins there.
inline std::uint64_t Starts(std::uint64_t ends, CandidateCarry* carry) {
  std::uint64_t after_end = (ends << 1) | carry->end;
  carry->end = ends >> 63;
  return after_end & ~ends;
}

void CandidateMasksPortable(const char* at, std::size_t chunks, bool first_block_starts,
                            std::uint64_t* starts, std::uint64_t* candidates,
                            std::uint64_t* occupied, CandidateCarry* carry) {
  CandidateCarry local = *carry;
  for (std::size_t c = 0; c < chunks; ++c, at += 64) {
    if (c % 64 == 0) occupied[c / 64] = 0;
    std::uint64_t ends = 0;
    std::uint64_t digits = 0;
#if defined(__SSE2__)
    const __m128i cr_bytes = _mm_set1_epi8('\r');
    const __m128i lf_bytes = _mm_set1_epi8('\n');
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    for (int i = 0; i < 4; ++i) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
      __m128i value = _mm_sub_epi8(bytes, zero);
      auto bits = [&](__m128i eq) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(eq))) << (16 * i);
      };
      ends |= bits(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr_bytes), _mm_cmpeq_epi8(bytes, lf_bytes)));
      digits |= bits(_mm_cmpeq_epi8(_mm_min_epu8(value, nine), value));
    }
#else
    for (int i = 0; i < 64; ++i) {
      ends |= static_cast<std::uint64_t>(at[i] == '\r' || at[i] == '\n') << i;
      digits |= static_cast<std::uint64_t>(at[i] >= '0' && at[i] <= '9') << i;
    }
#endif
    std::uint64_t block_starts = Starts(ends, &local);
    if (c == 0 && first_block_starts) block_starts |= 1;
    starts[c] = block_starts;
    candidates[c] = Candidates(block_starts, digits, local.starts);
    occupied[c / 64] |= static_cast<std::uint64_t>(candidates[c] != 0) << (c % 64);
    local.starts = block_starts;
  }
  *carry = local;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void CandidateMasksAvx2(
    const char* at, std::size_t chunks, bool first_block_starts, std::uint64_t* starts,
    std::uint64_t* candidates, std::uint64_t* occupied, CandidateCarry* carry) {
  // A byte is a CR or a LF when the table entry its low four bits choose
  // is the byte itself: entries 10 and 13 are those bytes, every other one
  // has the high bit set, and a byte with the high bit set looks up 0.
  const __m256i ends_table = _mm256_setr_epi8(
      '\x80', '\x81', '\x82', '\x83', '\x84', '\x85', '\x86', '\x87', '\x88', '\x89', '\n', '\x8B',
      '\x8C', '\r', '\x8E', '\x8F', '\x80', '\x81', '\x82', '\x83', '\x84', '\x85', '\x86', '\x87',
      '\x88', '\x89', '\n', '\x8B', '\x8C', '\r', '\x8E', '\x8F');
  // Moved by this, the digits are the ten lowest signed bytes.
  const __m256i digits_to_lowest = _mm256_set1_epi8(static_cast<char>(0x80 - '0'));
  const __m256i above_digits = _mm256_set1_epi8(static_cast<char>(0x80 + 10));
  auto is_end = [&](__m256i bytes) __attribute__((target("avx2"))) {
    return Bits(_mm256_cmpeq_epi8(_mm256_shuffle_epi8(ends_table, bytes), bytes));
  };
  auto is_digit = [&](__m256i bytes) __attribute__((target("avx2"))) {
    return Bits(_mm256_cmpgt_epi8(above_digits, _mm256_add_epi8(bytes, digits_to_lowest)));
  };
  CandidateCarry local = *carry;
  for (std::size_t group = 0; group * 64 < chunks; ++group) {
    const std::size_t group_end = std::min(chunks, group * 64 + 64);
    std::uint64_t group_occupied = 0;
    for (std::size_t c = group * 64; c < group_end; ++c, at += 64) {
      __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
      __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
      std::uint64_t ends = is_end(low) | is_end(high) << 32;
      std::uint64_t digits = is_digit(low) | is_digit(high) << 32;
      std::uint64_t block_starts = Starts(ends, &local);
      if (c == 0 && first_block_starts) block_starts |= 1;
      starts[c] = block_starts;
      std::uint64_t block_candidates = Candidates(block_starts, digits, local.starts);
      candidates[c] = block_candidates;
      group_occupied |= static_cast<std::uint64_t>(block_candidates != 0) << (c % 64);
      local.starts = block_starts;
    }
    occupied[group] = group_occupied;
  }
  *carry = local;
}
#endif

// The AVX2 form of a function where the processor has it, else the
// portable one.
template <typename Function>
Function Best([[maybe_unused]] Function avx2, Function portable) {
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx2")) return avx2;
#endif
  return portable;
}

#if defined(__x86_64__) || defined(__i386__)
#define KALVO_AVX2(function) function
#else
#define KALVO_AVX2(function) nullptr
#endif

using CandidateMasksFunction = void (*)(const char*, std::size_t, bool, std::uint64_t*,
                                        std::uint64_t*, std::uint64_t*, CandidateCarry*);
const CandidateMasksFunction kCandidateMasks =
    Best<CandidateMasksFunction>(KALVO_AVX2(CandidateMasksAvx2), CandidateMasksPortable);

using EndMasksFunction = void (*)(const char*, std::size_t, std::uint64_t*, std::uint64_t*);
const EndMasksFunction kEndMasks =
    Best<EndMasksFunction>(KALVO_AVX2(EndMasksAvx2), EndMasksPortable);

#undef KALVO_AVX2

}  // namespace

void EndMasks(const char* at, std::size_t chunks, std::uint64_t* masks, std::uint64_t* cr_before) {
  kEndMasks(at, chunks, masks, cr_before);
}

void CandidateMasks(const char* at, std::size_t chunks, bool first_block_starts,
                    std::uint64_t* starts, std::uint64_t* candidates, std::uint64_t* occupied,
                    CandidateCarry* carry) {
  kCandidateMasks(at, chunks, first_block_starts, starts, candidates, occupied, carry);
}

}  // namespace kalvo::line_scan
