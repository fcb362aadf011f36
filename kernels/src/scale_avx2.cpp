/*
 * Copies a row of 3-byte pixels, picked by byte offsets into a source, to a packed destination
 * row, eight pixels per step with an AVX2 gather, a byte shuffle and a lane permute. Builds
 * without RASTREL_X86 get a stub that returns 0, so the caller copies the whole row.
 */
#include "scale_avx2.h"

#include "pixel.h"
#include "spread_avx2.h"

namespace rastrel {

#if defined(RASTREL_X86)

RASTREL_AVX2 std::ptrdiff_t GatherRowAvx2(uint8_t* out, const uint8_t* in, const int32_t* offsets,
                                          std::ptrdiff_t n) {
    // The three bytes of each gathered 4-byte pixel, packed to 24 bytes at the register's start.
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, //
                                          0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    // Takes dwords 0-2 of the low lane and 4-6 of the high lane, putting all 24 packed bytes
    // first; the trailing 8 bytes are zero from the shuffle's -1 entries.
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    std::ptrdiff_t k = 0;
    // Runs a group only if its 32-byte store stays inside the 3n-byte row: for n = 11 one group
    // runs and 8 is returned; for n = 10 none runs.
    for (; 3 * k + 32 <= 3 * n; k += 8) {
        PrefetchAhead(in + offsets[k]);
        PrefetchAhead(out + 3 * k);
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + k));
        const __m256i px = _mm256_i32gather_epi32(reinterpret_cast<const int*>(in), at, 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 3 * k),
                            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(px, pack), join));
    }
    return k;
}

#else

std::ptrdiff_t GatherRowAvx2(uint8_t*, const uint8_t*, const int32_t*, std::ptrdiff_t) {
    return 0;
}

#endif

} // namespace rastrel
