/*
 * Provides AVX2 versions of the vertical row mix and the horizontal tap pass. Each function is
 * compiled with the avx2 target attribute, so the rest of the build needs no AVX2 flag.
 * ScaleWithAvx2 decides once per process whether callers may use them. MixRowsAvx2 and TapRowAvx2
 * each do the leading whole blocks and return how far they got, and the caller's 16-byte loops
 * finish the rest. Sums use a separate multiply and add in tap order.
 */
#include "platform/SmoothScaleAvx2.h"

#include <cstdlib>
#include <cstring>

#include <immintrin.h>

#define VELLORA_AVX2 __attribute__((target("avx2")))

namespace vellora::platform::detail {
namespace {

VELLORA_AVX2 inline __m256 Floats8(const uint8_t* p) {
    // Reads exactly eight bytes from p and widens each one to a float.
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(bytes));
}

// Rounded half away from zero, as in the 16-byte form.
VELLORA_AVX2 inline __m256i Rounded(__m256 sum) {
    const __m256i whole = _mm256_cvttps_epi32(sum);
    const __m256 fraction = _mm256_sub_ps(sum, _mm256_cvtepi32_ps(whole));
    // The mask is all ones, which is -1 as an integer, where the fraction is at least a half, so
    // subtracting it adds one. For example, 2.5 truncates to 2 with fraction 0.5 and gives 3.
    const __m256 half = _mm256_cmp_ps(fraction, _mm256_set1_ps(0.5f), _CMP_GE_OQ);
    return _mm256_sub_epi32(whole, _mm256_castps_si256(half));
}

// Two target pixels' sums, the first in the low half.
VELLORA_AVX2 inline __m256i PairSum(const float* low, const float* high, const float* w,
                                    int count) {
    __m256 sum = _mm256_setzero_ps();
    // Each half loads four floats, the three channels and a spare, so the row needs one float
    // after the last pixel read; the low pixel goes in the low half.
    for (int k = 0; k < count; ++k)
        sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_loadu_ps(w + 8 * k),
                                               _mm256_loadu2_m128(high + 3 * k, low + 3 * k)));
    return Rounded(sum);
}

// Two pixels' rounded sums as four 16-bit lanes each.
VELLORA_AVX2 inline __m128i Narrowed(__m256i pair) {
    // Signed packing saturates to 16 bits and gives the first pixel's four lanes followed by the
    // second's.
    return _mm_packs_epi32(_mm256_castsi256_si128(pair), _mm256_extracti128_si256(pair, 1));
}

template <int Count>
VELLORA_AVX2 int TapRowOf(const float* mixed, const int* first, const float* pairWeights, int count,
                          QRgb* out, int tw) {
    if constexpr (Count > 0) count = Count;
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    // Each pair of pixels uses eight weights per tap: four copies of the first pixel's weight,
    // then four of the second's.
    const std::ptrdiff_t pairStride = std::ptrdiff_t(8) * count;
    int x = 0;
    for (; x + 4 <= tw; x += 4) {
        // x is a multiple of four, so x / 2 is the pair index of pixels x and x + 1, and pixels x
        // + 2 and x + 3 use the next pair's weights.
        const float* w = pairWeights + std::ptrdiff_t(x / 2) * pairStride;
        const __m256i a = PairSum(mixed + 3 * first[x], mixed + 3 * first[x + 1], w, count);
        const __m256i b =
            PairSum(mixed + 3 * first[x + 2], mixed + 3 * first[x + 3], w + pairStride, count);
        // The unsigned pack clamps to 0..255, and the OR sets every pixel's alpha byte to 255.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_packus_epi16(Narrowed(a), Narrowed(b)), opaque));
    }
    // Stops before a tail of fewer than four pixels; for tw = 10 it returns 8, and the caller does
    // pixels 8 and 9.
    return x;
}

} // namespace

bool ScaleWithAvx2() {
    // The static initialiser runs once, so a later change to RASTREL_ISA has no effect.
    static const bool use = [] {
        const char* isa = std::getenv("RASTREL_ISA");
        if (isa != nullptr && std::strcmp(isa, "baseline") == 0) return false;
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return use;
}

VELLORA_AVX2 std::size_t MixRowsAvx2(const uint8_t* const* rows, const float* w, int count,
                                     float* out, std::size_t n) {
    std::size_t i = 0;
    // For n = 50, blocks start at 0, 16 and 32, and 48 is returned; the caller does the last two
    // values.
    for (; i + 16 <= n; i += 16) {
        __m256 low = _mm256_setzero_ps(), high = _mm256_setzero_ps();
        for (int k = 0; k < count; ++k) {
            const __m256 weight = _mm256_set1_ps(w[k]);
            low = _mm256_add_ps(low, _mm256_mul_ps(weight, Floats8(rows[k] + i)));
            high = _mm256_add_ps(high, _mm256_mul_ps(weight, Floats8(rows[k] + i + 8)));
        }
        _mm256_storeu_ps(out + i, low);
        _mm256_storeu_ps(out + i + 8, high);
    }
    return i;
}

int TapRowAvx2(const float* mixed, const int* first, const float* pairWeights, int count, QRgb* out,
               int tw) {
    // Counts 1 to 4 become compile-time constants so the tap loop can unroll; any other count uses
    // the run-time value.
    switch (count) {
    case 1:
        return TapRowOf<1>(mixed, first, pairWeights, count, out, tw);
    case 2:
        return TapRowOf<2>(mixed, first, pairWeights, count, out, tw);
    case 3:
        return TapRowOf<3>(mixed, first, pairWeights, count, out, tw);
    case 4:
        return TapRowOf<4>(mixed, first, pairWeights, count, out, tw);
    default:
        return TapRowOf<0>(mixed, first, pairWeights, count, out, tw);
    }
}

} // namespace vellora::platform::detail
