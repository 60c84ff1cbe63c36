// Line ends found 64 bytes at a time, for the buffered line loop of
// DosFile: one pass over a buffer with vector compares gives a bit per
// line end.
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
__attribute__((target("avx2"))) void EndMasksAvx2(const char* at, std::size_t chunks,
                                                  std::uint64_t* masks, std::uint64_t* cr_before) {
  const __m256i cr_bytes = _mm256_set1_epi8('\r');
  const __m256i lf_bytes = _mm256_set1_epi8('\n');
  auto bits = [](__m256i eq) __attribute__((target("avx2"))) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(eq)));
  };
  std::uint64_t carry = *cr_before;
  for (std::size_t c = 0; c < chunks; ++c, at += 64) {
    __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    std::uint64_t cr =
        bits(_mm256_cmpeq_epi8(low, cr_bytes)) | bits(_mm256_cmpeq_epi8(high, cr_bytes)) << 32;
    std::uint64_t lf =
        bits(_mm256_cmpeq_epi8(low, lf_bytes)) | bits(_mm256_cmpeq_epi8(high, lf_bytes)) << 32;
    masks[c] = CombineEnds(cr, lf, &carry);
  }
  *cr_before = carry;
}
#endif

using EndMasksFunction = void (*)(const char*, std::size_t, std::uint64_t*, std::uint64_t*);

EndMasksFunction ChooseEndMasks() {
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx2")) return EndMasksAvx2;
#endif
  return EndMasksPortable;
}

const EndMasksFunction kEndMasks = ChooseEndMasks();

}  // namespace

void EndMasks(const char* at, std::size_t chunks, std::uint64_t* masks, std::uint64_t* cr_before) {
  kEndMasks(at, chunks, masks, cr_before);
}

}  // namespace kalvo::line_scan
