// The alpha kernels' span loops in 32-byte registers. Every byte takes the same 16-bit formula
// as the baseline loops in alpha.cpp (sums below 65536, so x / 255 is the exact multiply-shift
// (x * 0x8081) >> 23), and 32 pixels (96 bytes, three registers) go at a time.
#include "alpha_avx2.h"

#include "pixel.h"
#include "spread_avx2.h"

namespace rastrel {

#if defined(RASTREL_X86)

namespace {

RASTREL_AVX2 inline __m256i Lo16(__m256i v) {
    return _mm256_unpacklo_epi8(v, _mm256_setzero_si256());
}

RASTREL_AVX2 inline __m256i Hi16(__m256i v) {
    return _mm256_unpackhi_epi8(v, _mm256_setzero_si256());
}

// x / 255, truncating, for every 16-bit lane.
RASTREL_AVX2 inline __m256i Div255(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))),
                             7);
}

// (x * a + y * (255 - a)) / 255, truncating, for every 16-bit lane.
RASTREL_AVX2 inline __m256i Mix255(__m256i x, __m256i y, __m256i a) {
    const __m256i full = _mm256_set1_epi16(255);
    return Div255(_mm256_add_epi16(_mm256_mullo_epi16(x, a),
                                   _mm256_mullo_epi16(y, _mm256_sub_epi16(full, a))));
}

// The next blocks of a span's 96 bytes.
RASTREL_AVX2 inline void PrefetchSpan(const uint8_t* p) {
    PrefetchAhead(p);
    PrefetchAhead(p + 64);
}

RASTREL_AVX2 inline __m256i Load(const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

RASTREL_AVX2 inline void Store(uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// The colour's bytes over 32 pixels (96 bytes) as 16-bit lanes, low and high halves.
struct ColourLanes {
    __m256i lo[3], hi[3];
    RASTREL_AVX2 explicit ColourLanes(const uint8_t* colour) {
        for (int q = 0; q < 3; ++q) {
            lo[q] = Lo16(Load(colour + 32 * q));
            hi[q] = Hi16(Load(colour + 32 * q));
        }
    }
};

} // namespace

RASTREL_AVX2 std::ptrdiff_t BrushSpanAvx2(uint8_t* d, const uint8_t* m, std::ptrdiff_t n,
                                          const uint8_t* colour, int32_t opacity) {
    const __m256i o = _mm256_set1_epi16(static_cast<short>(opacity));
    const ColourLanes k(colour);
    std::ptrdiff_t done = 0;
    for (; done + 32 <= n; done += 32, d += 96, m += 96) {
        PrefetchSpan(m);
        PrefetchSpan(d);
        __m256i w[3];
        SpreadByte0(m, w);
        // a = m x (255 - t) / 255 per byte.
        __m256i alo[3], ahi[3];
        __m256i any = _mm256_setzero_si256();
        for (int q = 0; q < 3; ++q) {
            alo[q] = Div255(_mm256_mullo_epi16(Lo16(w[q]), o));
            ahi[q] = Div255(_mm256_mullo_epi16(Hi16(w[q]), o));
            any = _mm256_or_si256(any, _mm256_or_si256(alo[q], ahi[q]));
        }
        // a = 0 keeps every byte: mostly the brush covers a small part of the image.
        if (_mm256_testz_si256(any, any)) continue;
        for (int q = 0; q < 3; ++q) {
            const __m256i v = Load(d + 32 * q);
            const __m256i lo = Mix255(k.lo[q], Lo16(v), alo[q]);
            const __m256i hi = Mix255(k.hi[q], Hi16(v), ahi[q]);
            Store(d + 32 * q, _mm256_packus_epi16(lo, hi));
        }
    }
    return done;
}

RASTREL_AVX2 std::ptrdiff_t TintSpanAvx2(uint8_t* d, const uint8_t* m, std::ptrdiff_t n,
                                         const uint8_t* colour) {
    const __m256i full = _mm256_set1_epi16(255);
    const ColourLanes k(colour);
    std::ptrdiff_t done = 0;
    for (; done + 32 <= n; done += 32, d += 96, m += 96) {
        PrefetchSpan(m);
        PrefetchSpan(d);
        __m256i w[3];
        SpreadByte0(m, w);
        for (int q = 0; q < 3; ++q) {
            const __m256i v = Load(d + 32 * q);
            const __m256i wlo = Lo16(w[q]), whi = Hi16(w[q]);
            // (c x m) / 256 + (k x (255 - m)) / 256, each quotient truncated.
            const __m256i lo = _mm256_add_epi16(
                _mm256_srli_epi16(_mm256_mullo_epi16(Lo16(v), wlo), 8),
                _mm256_srli_epi16(_mm256_mullo_epi16(k.lo[q], _mm256_sub_epi16(full, wlo)), 8));
            const __m256i hi = _mm256_add_epi16(
                _mm256_srli_epi16(_mm256_mullo_epi16(Hi16(v), whi), 8),
                _mm256_srli_epi16(_mm256_mullo_epi16(k.hi[q], _mm256_sub_epi16(full, whi)), 8));
            Store(d + 32 * q, _mm256_packus_epi16(lo, hi));
        }
    }
    return done;
}

RASTREL_AVX2 std::ptrdiff_t PicSpanAvx2(uint8_t* d, const uint8_t* s, const uint8_t* m,
                                        std::ptrdiff_t n) {
    std::ptrdiff_t done = 0;
    for (; done + 32 <= n; done += 32, d += 96, s += 96, m += 96) {
        PrefetchSpan(m);
        PrefetchSpan(s);
        PrefetchSpan(d);
        __m256i a[3];
        SpreadByte0(m, a);
        for (int q = 0; q < 3; ++q) {
            const __m256i v = Load(d + 32 * q);
            const __m256i src = Load(s + 32 * q);
            const __m256i alo = Lo16(a[q]), ahi = Hi16(a[q]);
            // (s x a + c x (255 - a)) / 255, truncated.
            const __m256i lo = Mix255(Lo16(src), Lo16(v), alo);
            const __m256i hi = Mix255(Hi16(src), Hi16(v), ahi);
            Store(d + 32 * q, _mm256_packus_epi16(lo, hi));
        }
    }
    return done;
}

#else

std::ptrdiff_t BrushSpanAvx2(uint8_t*, const uint8_t*, std::ptrdiff_t, const uint8_t*, int32_t) {
    return 0;
}
std::ptrdiff_t TintSpanAvx2(uint8_t*, const uint8_t*, std::ptrdiff_t, const uint8_t*) {
    return 0;
}
std::ptrdiff_t PicSpanAvx2(uint8_t*, const uint8_t*, const uint8_t*, std::ptrdiff_t) {
    return 0;
}

#endif

} // namespace rastrel
