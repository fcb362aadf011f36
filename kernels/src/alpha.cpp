// The alpha and brush kernels: PasteAlphaMask, OrAlphaMask, PaintRectangle,
// PastePicAlpha, PasteBrushAlpha.
#include "alpha_avx2.h"
#include "clip.h"
#include "colour.h"
#include "cpu.h"
#include "pixel.h"
#include "rastrel.h"
#include "undo.h"

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rastrel {
namespace {

// PasteAlphaMask, one channel: (c x m) / 256 + (k x (255 - m)) / 256, each quotient truncated.
uint8_t TintChannel(uint8_t c, uint8_t k, uint8_t m) {
    return static_cast<uint8_t>(Div256(c * m) + Div256(k * (255 - m)));
}

// PaintRectangle, one channel: (k x a + c x (255 - a)) / 255, truncated. The sum is a 32-bit
// signed integer (only an alpha outside 0..255, outside the contract, could make it wrap).
uint8_t PaintChannel(uint8_t c, uint8_t k, int32_t alpha) {
    const int64_t sum = static_cast<int64_t>(k) * alpha +
                        static_cast<int64_t>(c) * (255 - static_cast<int64_t>(alpha));
    return static_cast<uint8_t>(Div255(Wrap32(sum)));
}

// PastePicAlpha, one channel with 0 < a < 255: (s x a + c x (255 - a)) / 255, truncated.
// For a = 255 it gives s and for a = 0 it gives c: the copy and the keep.
inline uint8_t PicChannel(uint8_t c, uint8_t s, uint8_t a) {
    return static_cast<uint8_t>(Div255(s * a + c * (255 - a)));
}

// PastePicAlpha, one pixel: a = 255 copies the source pixel, 0 keeps, else each byte blends.
inline void PicPixel(uint8_t* d, const uint8_t* s, uint8_t a) {
    if (a == 255) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
    } else if (a != 0) {
        d[0] = PicChannel(d[0], s[0], a);
        d[1] = PicChannel(d[1], s[1], a);
        d[2] = PicChannel(d[2], s[2], a);
    }
}

// PasteBrushAlpha, one pixel: w = m x (255 - t); 65025 gives the colour, 0 keeps, else
// a = w / 255 truncated and each byte becomes (c x (255 - a) + k x a) / 255, truncated.
// (All 32-bit signed; only a transparency outside 0..255, outside the contract, could wrap.)
inline void BrushPixel(uint8_t* d, Triple k, int32_t t, uint8_t m) {
    const int32_t w = Wrap32(static_cast<int64_t>(m) * (255 - static_cast<int64_t>(t)));
    if (w == 65025) {
        PutTriple(d, k);
    } else if (w != 0) {
        const int32_t a = Div255(w);
        auto channel = [a](uint8_t c, uint8_t kc) {
            const int64_t sum = static_cast<int64_t>(c) * (255 - static_cast<int64_t>(a)) +
                                static_cast<int64_t>(kc) * a;
            return static_cast<uint8_t>(Div255(Wrap32(sum)));
        };
        d[0] = channel(d[0], k.b0);
        d[1] = channel(d[1], k.b1);
        d[2] = channel(d[2], k.b2);
    }
}

// Pixels per chunk of the vectorised span loops.
constexpr std::ptrdiff_t kChunk = 256;

// Puts weightOf(j) into all three bytes of pixel j of a chunk of count pixels, so that the
// byte loops after it vectorise; returns the weights or-ed together (0 when all are 0).
template <class WeightOf>
uint8_t SpreadWeights(uint8_t (&weight)[3 * kChunk], std::ptrdiff_t count, WeightOf weightOf) {
    uint8_t any = 0;
    for (std::ptrdiff_t j = 0; j < count; ++j) {
        const uint8_t w = weightOf(j);
        any |= w;
        weight[3 * j] = w;
        weight[3 * j + 1] = w;
        weight[3 * j + 2] = w;
    }
    return any;
}

// PastePicAlpha over one clipped row span of n pixels when the destination shares no byte with
// the source or the mask: the blend of PicChannel for every byte (exact for a = 0 and 255 too),
// in chunks whose mask weights are first spread to all three bytes of a pixel, so the byte loop
// below vectorises. Gives the bytes of PicPixel for every pixel.
void PicSpanFast(uint8_t* d, const uint8_t* s, const uint8_t* m, std::ptrdiff_t n) {
    uint8_t weight[3 * kChunk];
    while (n > 0) {
        const std::ptrdiff_t count = n < kChunk ? n : kChunk;
        for (std::ptrdiff_t j = 0; j < count; j += 16) {
            PrefetchAhead(d + 3 * j);
            PrefetchAhead(s + 3 * j);
            PrefetchAhead(m + 3 * j);
        }
        SpreadWeights(weight, count, [m](std::ptrdiff_t j) { return m[3 * j]; });
        const std::ptrdiff_t bytes = 3 * count;
        for (std::ptrdiff_t b = 0; b < bytes; ++b) {
            const uint16_t a = weight[b];
            d[b] = Div255U16(static_cast<uint16_t>(s[b] * a + d[b] * (255 - a)));
        }
        d += bytes;
        s += bytes;
        m += bytes;
        n -= count;
    }
}

// The colour's bytes repeated over a chunk of pixels, for byte loops.
struct ColourRun {
    uint8_t bytes[3 * kChunk];
    explicit ColourRun(Triple k) {
        for (std::ptrdiff_t j = 0; j < kChunk; ++j)
            PutTriple(bytes + 3 * j, k);
    }
};

// PasteAlphaMask over n pixels of a destination that shares no byte with the mask: TintChannel
// for every byte, in 16-bit arithmetic on chunks whose mask bytes are first spread to all three
// bytes of a pixel, so the byte loop vectorises.
void TintSpanFast(uint8_t* d, const uint8_t* m, std::ptrdiff_t n, const ColourRun& colour) {
    uint8_t weight[3 * kChunk];
    while (n > 0) {
        const std::ptrdiff_t count = n < kChunk ? n : kChunk;
        SpreadWeights(weight, count, [m](std::ptrdiff_t j) { return m[3 * j]; });
        const std::ptrdiff_t bytes = 3 * count;
        for (std::ptrdiff_t b = 0; b < bytes; ++b) {
            const uint16_t w = weight[b];
            d[b] =
                static_cast<uint8_t>(Div256U16(static_cast<uint16_t>(d[b] * w)) +
                                     Div256U16(static_cast<uint16_t>(colour.bytes[b] * (255 - w))));
        }
        d += bytes;
        m += bytes;
        n -= count;
    }
}

// PasteBrushAlpha over n pixels of a destination that shares no byte with the mask, for a
// transparency of 0 to 255: alphaOf[m] is the pixel's a. The blend gives the colour for
// a = 255 and keeps the byte for a = 0, so every byte takes the same 16-bit formula and the
// byte loop vectorises. Gives the bytes of BrushPixel for every pixel.
void BrushSpanFast(uint8_t* d, const uint8_t* m, std::ptrdiff_t n, const ColourRun& colour,
                   const uint8_t (&alphaOf)[256]) {
    uint8_t weight[3 * kChunk];
    while (n > 0) {
        const std::ptrdiff_t count = n < kChunk ? n : kChunk;
        const uint8_t any =
            SpreadWeights(weight, count, [&](std::ptrdiff_t j) { return alphaOf[m[3 * j]]; });
        const std::ptrdiff_t bytes = 3 * count;
        // Mostly the brush covers a small part of the image: a chunk of a = 0 keeps every byte.
        if (any != 0)
            for (std::ptrdiff_t b = 0; b < bytes; ++b) {
                const uint16_t a = weight[b];
                d[b] = Div255U16(static_cast<uint16_t>(d[b] * (255 - a) + colour.bytes[b] * a));
            }
        d += bytes;
        m += bytes;
        n -= count;
    }
}

#if defined(__SSE2__)
// ---- 16-byte forms (SSE2 is part of x86-64); 16 pixels (48 bytes) at a time. ----

inline __m128i Load16(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store16(uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// 0xFF at the byte 0 of every pixel of a 48-byte group, for its 16-byte blocks 0, 1, 2.
inline __m128i FirstBytes(int block) {
    alignas(16) uint8_t lanes[16];
    for (int i = 0; i < 16; ++i)
        lanes[i] = (16 * block + i) % 3 == 0 ? 0xFF : 0;
    return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
}

// Flags or weights t at the byte 0 of each pixel of a 48-byte group (0 elsewhere) copied over
// the pixel's next two bytes, across the three 16-byte blocks.
inline void SpreadFirst(const __m128i (&t)[3], __m128i (&out)[3]) {
    __m128i carry = _mm_setzero_si128();
    for (int k = 0; k < 3; ++k) {
        out[k] = _mm_or_si128(_mm_or_si128(t[k], _mm_slli_si128(t[k], 1)),
                              _mm_or_si128(_mm_slli_si128(t[k], 2), carry));
        carry = _mm_or_si128(_mm_srli_si128(t[k], 15), _mm_srli_si128(t[k], 14));
    }
}

// Byte 0 of each of the 16 pixels at p over all three bytes of its pixel.
inline void SpreadByte0(const uint8_t* p, const __m128i (&first)[3], __m128i (&out)[3]) {
    const __m128i t[3] = {_mm_and_si128(Load16(p), first[0]),
                          _mm_and_si128(Load16(p + 16), first[1]),
                          _mm_and_si128(Load16(p + 32), first[2])};
    SpreadFirst(t, out);
}

inline __m128i Lo16(__m128i v) {
    return _mm_unpacklo_epi8(v, _mm_setzero_si128());
}

inline __m128i Hi16(__m128i v) {
    return _mm_unpackhi_epi8(v, _mm_setzero_si128());
}

// x / 255, truncating, for every 16-bit lane (exact below 65536).
inline __m128i Div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// OrAlphaMask over n pixels of a destination that shares no byte with the source: per pixel,
// where d[0] < s[0] the whole source pixel, else the destination pixel. Returns the pixels done
// (whole groups of 16); the caller finishes the row.
// (x * a + y * (255 - a)) / 255, truncating, for every 16-bit lane.
inline __m128i Mix255x8(__m128i x, __m128i y, __m128i a) {
    const __m128i full = _mm_set1_epi16(255);
    return Div255x8(
        _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_mullo_epi16(y, _mm_sub_epi16(full, a))));
}

std::ptrdiff_t OrSpanSse2(uint8_t* d, const uint8_t* s, std::ptrdiff_t n) {
    const __m128i first[3] = {FirstBytes(0), FirstBytes(1), FirstBytes(2)};
    std::ptrdiff_t done = 0;
    for (; done + 16 <= n; done += 16, d += 48, s += 48) {
        PrefetchAhead(d);
        PrefetchAhead(s);
        __m128i dv[3], sv[3], take[3], all[3];
        for (int k = 0; k < 3; ++k) {
            dv[k] = Load16(d + 16 * k);
            sv[k] = Load16(s + 16 * k);
            // d < s (unsigned) exactly where max(d, s) differs from d; kept at byte 0 only.
            const __m128i notLess = _mm_cmpeq_epi8(_mm_max_epu8(dv[k], sv[k]), dv[k]);
            take[k] = _mm_andnot_si128(notLess, first[k]);
        }
        SpreadFirst(take, all);
        for (int k = 0; k < 3; ++k)
            Store16(d + 16 * k,
                    _mm_or_si128(_mm_and_si128(all[k], sv[k]), _mm_andnot_si128(all[k], dv[k])));
    }
    return done;
}

// The colour's bytes over 16 pixels (48 bytes) as 16-bit lanes, low and high halves.
struct ColourLanes {
    __m128i lo[3], hi[3];
    explicit ColourLanes(const uint8_t* colour) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = Lo16(Load16(colour + 16 * k));
            hi[k] = Hi16(Load16(colour + 16 * k));
        }
    }
};

// The 16-byte forms of BrushSpanFast, TintSpanFast and PicSpanFast: the same 16-bit formula for
// every byte, 16 pixels at a time, the weights spread by shifts instead of through a buffer.
// Each returns the pixels done; the chunk loops finish the span.
std::ptrdiff_t BrushSpanSse2(uint8_t* d, const uint8_t* m, std::ptrdiff_t n, const uint8_t* colour,
                             int32_t opacity) {
    const __m128i first[3] = {FirstBytes(0), FirstBytes(1), FirstBytes(2)};
    const __m128i o = _mm_set1_epi16(static_cast<short>(opacity));
    const ColourLanes colourLanes(colour);
    std::ptrdiff_t done = 0;
    for (; done + 16 <= n; done += 16, d += 48, m += 48) {
        PrefetchAhead(m);
        PrefetchAhead(d);
        __m128i w[3], alo[3], ahi[3];
        SpreadByte0(m, first, w);
        __m128i any = _mm_setzero_si128();
        for (int k = 0; k < 3; ++k) {
            alo[k] = Div255x8(_mm_mullo_epi16(Lo16(w[k]), o));
            ahi[k] = Div255x8(_mm_mullo_epi16(Hi16(w[k]), o));
            any = _mm_or_si128(any, _mm_or_si128(alo[k], ahi[k]));
        }
        // a = 0 keeps every byte.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF) continue;
        for (int k = 0; k < 3; ++k) {
            const __m128i v = Load16(d + 16 * k);
            const __m128i lo = Mix255x8(colourLanes.lo[k], Lo16(v), alo[k]);
            const __m128i hi = Mix255x8(colourLanes.hi[k], Hi16(v), ahi[k]);
            Store16(d + 16 * k, _mm_packus_epi16(lo, hi));
        }
    }
    return done;
}

std::ptrdiff_t TintSpanSse2(uint8_t* d, const uint8_t* m, std::ptrdiff_t n, const uint8_t* colour) {
    const __m128i first[3] = {FirstBytes(0), FirstBytes(1), FirstBytes(2)};
    const __m128i full = _mm_set1_epi16(255);
    const ColourLanes colourLanes(colour);
    std::ptrdiff_t done = 0;
    for (; done + 16 <= n; done += 16, d += 48, m += 48) {
        PrefetchAhead(m);
        PrefetchAhead(d);
        __m128i w[3];
        SpreadByte0(m, first, w);
        for (int k = 0; k < 3; ++k) {
            const __m128i v = Load16(d + 16 * k);
            const __m128i wlo = Lo16(w[k]), whi = Hi16(w[k]);
            const __m128i lo = _mm_add_epi16(
                _mm_srli_epi16(_mm_mullo_epi16(Lo16(v), wlo), 8),
                _mm_srli_epi16(_mm_mullo_epi16(colourLanes.lo[k], _mm_sub_epi16(full, wlo)), 8));
            const __m128i hi = _mm_add_epi16(
                _mm_srli_epi16(_mm_mullo_epi16(Hi16(v), whi), 8),
                _mm_srli_epi16(_mm_mullo_epi16(colourLanes.hi[k], _mm_sub_epi16(full, whi)), 8));
            Store16(d + 16 * k, _mm_packus_epi16(lo, hi));
        }
    }
    return done;
}

std::ptrdiff_t PicSpanSse2(uint8_t* d, const uint8_t* s, const uint8_t* m, std::ptrdiff_t n) {
    const __m128i first[3] = {FirstBytes(0), FirstBytes(1), FirstBytes(2)};
    std::ptrdiff_t done = 0;
    for (; done + 16 <= n; done += 16, d += 48, s += 48, m += 48) {
        PrefetchAhead(m);
        PrefetchAhead(s);
        PrefetchAhead(d);
        __m128i a[3];
        SpreadByte0(m, first, a);
        for (int k = 0; k < 3; ++k) {
            const __m128i v = Load16(d + 16 * k);
            const __m128i src = Load16(s + 16 * k);
            const __m128i alo = Lo16(a[k]), ahi = Hi16(a[k]);
            const __m128i lo = Mix255x8(Lo16(src), Lo16(v), alo);
            const __m128i hi = Mix255x8(Hi16(src), Hi16(v), ahi);
            Store16(d + 16 * k, _mm_packus_epi16(lo, hi));
        }
    }
    return done;
}

// PaintRectangle's byte rule in 16-bit lanes: v = c x inv + ka (mod 2^16), inv = 255 - alpha
// and ka = k x alpha (mod 2^16); the byte is min(v / 255, 255). A proposal only: PaintFast
// checks it against the table for every byte value first.
uint8_t PaintLaneModel(uint16_t inv, uint16_t ka, int c) {
    const auto v = static_cast<uint16_t>(c * inv + ka);
    const uint32_t q = (static_cast<uint32_t>(v) * 0x8081u) >> 23;
    return q > 255 ? 255 : static_cast<uint8_t>(q);
}

template <int N> __m128i ChannelLanes16(const uint16_t (&perChannel)[3], int firstChannel) {
    alignas(16) uint16_t lanes[N];
    for (int i = 0; i < N; ++i)
        lanes[i] = perChannel[(firstChannel + i) % 3];
    return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
}

inline __m128i PaintHalf(__m128i c16, __m128i inv, __m128i ka) {
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(c16, inv), ka);
    return _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// PaintRectangle's rectangle in 16-pixel groups, the rest of each row through the table.
// False (nothing written) when the lanes cannot reproduce the table.
bool PaintFast(uint8_t* bits, std::ptrdiff_t stride, const DibPoint& p1, const DibPoint& p2,
               Triple k, int32_t alpha, const uint8_t (&table)[3][256]) {
    const uint8_t kc[3] = {k.b0, k.b1, k.b2};
    uint16_t inv[3], ka[3];
    for (int c = 0; c < 3; ++c) {
        inv[c] = static_cast<uint16_t>(255 - alpha);
        ka[c] = static_cast<uint16_t>(kc[c] * static_cast<uint32_t>(alpha));
        for (int v = 0; v < 256; ++v)
            if (PaintLaneModel(inv[c], ka[c], v) != table[c][v]) return false;
    }
    __m128i invLanes[3], kaLanes[3]; // by the channel of the first lane
    for (int c = 0; c < 3; ++c) {
        invLanes[c] = ChannelLanes16<8>(inv, c);
        kaLanes[c] = ChannelLanes16<8>(ka, c);
    }
    const __m128i zero = _mm_setzero_si128();
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(p2.X) - p1.X;
    for (int32_t y = p1.Y; y < p2.Y; ++y) {
        uint8_t* p = Row(bits, stride, y) + 3 * static_cast<std::ptrdiff_t>(p1.X);
        std::ptrdiff_t x = 0;
        for (; x + 16 <= n; x += 16, p += 48) {
            PrefetchAhead(p);
            for (int b = 0; b < 3; ++b) { // halves start at byte offsets 16b and 16b + 8
                const __m128i v = Load16(p + 16 * b);
                const int lo = (16 * b) % 3, hi = (16 * b + 8) % 3;
                const __m128i r0 = PaintHalf(_mm_unpacklo_epi8(v, zero), invLanes[lo], kaLanes[lo]);
                const __m128i r1 = PaintHalf(_mm_unpackhi_epi8(v, zero), invLanes[hi], kaLanes[hi]);
                Store16(p + 16 * b, _mm_packus_epi16(r0, r1)); // packus: min(r, 255)
            }
        }
        for (; x < n; ++x, p += 3) {
            p[0] = table[0][p[0]];
            p[1] = table[1][p[1]];
            p[2] = table[2][p[2]];
        }
    }
    return true;
}
#endif

// The span loops of PastePicAlpha, PasteAlphaMask and PasteBrushAlpha for buffers apart: the
// widest form the machine runs first, the chunk loops for the pixels left at the end.
void PicSpan(uint8_t* d, const uint8_t* s, const uint8_t* m, std::ptrdiff_t n, bool avx2) {
    std::ptrdiff_t done = avx2 ? PicSpanAvx2(d, s, m, n) : 0;
#if defined(__SSE2__)
    done += PicSpanSse2(d + 3 * done, s + 3 * done, m + 3 * done, n - done);
#endif
    PicSpanFast(d + 3 * done, s + 3 * done, m + 3 * done, n - done);
}

void TintSpan(uint8_t* d, const uint8_t* m, std::ptrdiff_t n, const ColourRun& run, bool avx2) {
    std::ptrdiff_t done = avx2 ? TintSpanAvx2(d, m, n, run.bytes) : 0;
#if defined(__SSE2__)
    done += TintSpanSse2(d + 3 * done, m + 3 * done, n - done, run.bytes);
#endif
    TintSpanFast(d + 3 * done, m + 3 * done, n - done, run);
}

void BrushSpan(uint8_t* d, const uint8_t* m, std::ptrdiff_t n, const ColourRun& run,
               const uint8_t (&alphaOf)[256], int32_t transparency, bool avx2) {
    std::ptrdiff_t done = avx2 ? BrushSpanAvx2(d, m, n, run.bytes, 255 - transparency) : 0;
#if defined(__SSE2__)
    done += BrushSpanSse2(d + 3 * done, m + 3 * done, n - done, run.bytes, 255 - transparency);
#endif
    BrushSpanFast(d + 3 * done, m + 3 * done, n - done, run, alphaOf);
}

} // namespace
} // namespace rastrel

using namespace rastrel;

extern "C" {

int32_t PasteAlphaMask(const DibInfo* dest, const DibInfo* mask, int32_t colour) {
    if (IsEmptyImage(*mask)) return 1;
    const Triple k = SplitColour(colour);
    const std::ptrdiff_t stride = Stride(mask->Width); // the destination has the mask's size
    const std::size_t bytes = static_cast<std::size_t>(stride) * mask->Height;
    if (!Overlap(dest->Bits, bytes, mask->Bits, bytes)) {
        const ColourRun run(k);
        const bool avx2 = UseAvx2();
        for (int32_t y = 0; y < mask->Height; ++y) {
            uint8_t* d = Row(dest->Bits, stride, y);
            const uint8_t* m = Row(mask->Bits, stride, y);
            TintSpan(d, m, mask->Width, run, avx2);
        }
        return 1;
    }
    for (int32_t y = 0; y < mask->Height; ++y) {
        uint8_t* d = Row(dest->Bits, stride, y);
        const uint8_t* m = Row(mask->Bits, stride, y);
        for (int32_t x = 0; x < mask->Width; ++x, d += 3, m += 3) {
            const uint8_t w = m[0];
            d[0] = TintChannel(d[0], k.b0, w);
            d[1] = TintChannel(d[1], k.b1, w);
            d[2] = TintChannel(d[2], k.b2, w);
        }
    }
    return 1;
}

int32_t OrAlphaMask(const DibInfo* dest, const DibInfo* source) {
    if (IsEmptyImage(*source)) return 1;
    const std::ptrdiff_t stride = Stride(source->Width); // the destination has the source's size
#if defined(__SSE2__)
    // Whole blocks read before they are written: only for buffers apart.
    const std::size_t bytes = static_cast<std::size_t>(stride) * source->Height;
    const bool blocks = !Overlap(dest->Bits, bytes, source->Bits, bytes);
#endif
    for (int32_t y = 0; y < source->Height; ++y) {
        uint8_t* d = Row(dest->Bits, stride, y);
        const uint8_t* s = Row(source->Bits, stride, y);
        int32_t x = 0;
#if defined(__SSE2__)
        if (blocks) {
            x = static_cast<int32_t>(OrSpanSse2(d, s, source->Width));
            d += 3 * static_cast<std::ptrdiff_t>(x);
            s += 3 * static_cast<std::ptrdiff_t>(x);
        }
#endif
        for (; x < source->Width; ++x, d += 3, s += 3) {
            if (d[0] < s[0]) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        }
    }
    return 1;
}

int32_t PaintRectangle(const DibInfo* image, const DibPoint* p1, const DibPoint* p2, int32_t colour,
                       int32_t alpha) {
    if (IsEmptyImage(*image)) return 1;
    const Triple k = SplitColour(colour);
    const std::ptrdiff_t stride = Stride(image->Width);
    // Each byte's result depends only on the byte: PaintChannel tabulated once per channel.
    uint8_t table[3][256];
    for (int c = 0; c < 256; ++c) {
        const auto v = static_cast<uint8_t>(c);
        table[0][c] = PaintChannel(v, k.b0, alpha);
        table[1][c] = PaintChannel(v, k.b1, alpha);
        table[2][c] = PaintChannel(v, k.b2, alpha);
    }
#if defined(__SSE2__)
    if (p1->X < p2->X && PaintFast(image->Bits, stride, *p1, *p2, k, alpha, table)) return 1;
#endif
    for (int32_t y = p1->Y; y < p2->Y; ++y) {
        uint8_t* row = Row(image->Bits, stride, y);
        for (int32_t x = p1->X; x < p2->X; ++x) {
            uint8_t* d = row + 3 * static_cast<std::ptrdiff_t>(x);
            d[0] = table[0][d[0]];
            d[1] = table[1][d[1]];
            d[2] = table[2][d[2]];
        }
    }
    return 1;
}

int32_t PastePicAlpha(const DibInfo* dest, const DibInfo* source, const DibInfo* mask,
                      const DibPoint* pos) {
    if (IsEmptyImage(*dest) || IsEmptyImage(*mask)) return 999;
    const std::ptrdiff_t destStride = Stride(dest->Width);
    const std::ptrdiff_t maskStride = Stride(mask->Width); // the source's stride too
    const ClipRange rows = Clip(pos->Y, mask->Height, dest->Height);
    const ClipRange cols = Clip(pos->X, mask->Width, dest->Width);
    const std::size_t destBytes = static_cast<std::size_t>(destStride) * dest->Height;
    const std::size_t maskBytes = static_cast<std::size_t>(maskStride) * mask->Height;
    const bool separate = !Overlap(dest->Bits, destBytes, source->Bits, maskBytes) &&
                          !Overlap(dest->Bits, destBytes, mask->Bits, maskBytes);
    const bool avx2 = UseAvx2();
    for (int32_t i = rows.begin; i < rows.end; ++i) {
        uint8_t* d = Row(dest->Bits, destStride, pos->Y + i) +
                     3 * (static_cast<std::ptrdiff_t>(pos->X) + cols.begin);
        const uint8_t* s =
            Row(source->Bits, maskStride, i) + 3 * static_cast<std::ptrdiff_t>(cols.begin);
        const uint8_t* m =
            Row(mask->Bits, maskStride, i) + 3 * static_cast<std::ptrdiff_t>(cols.begin);
        if (separate) {
            PicSpan(d, s, m, cols.end - cols.begin, avx2);
            continue;
        }
        for (int32_t j = cols.begin; j < cols.end; ++j, d += 3, s += 3, m += 3)
            PicPixel(d, s, m[0]);
    }
    return 999;
}

int32_t PasteBrushAlpha(const DibInfo* dest, int32_t colour, int32_t transparency,
                        const DibInfo* mask, const DibPoint* pos, int32_t saveUndo) {
    // The save restores the previous stamp first, even when this one paints nothing.
    if (saveUndo != 0) SaveUndo(*dest, *mask, *pos);
    if (IsEmptyImage(*dest) || IsEmptyImage(*mask)) return 999;
    const Triple k = SplitColour(colour);
    const std::ptrdiff_t destStride = Stride(dest->Width);
    const std::ptrdiff_t maskStride = Stride(mask->Width);
    const ClipRange rows = Clip(pos->Y, mask->Height, dest->Height);
    const ClipRange cols = Clip(pos->X, mask->Width, dest->Width);
    const bool fast = transparency >= 0 && transparency <= 255 &&
                      !Overlap(dest->Bits, static_cast<std::size_t>(destStride) * dest->Height,
                               mask->Bits, static_cast<std::size_t>(maskStride) * mask->Height);
    uint8_t alphaOf[256] = {};
    if (fast)
        for (int32_t m = 0; m < 256; ++m)
            alphaOf[m] = static_cast<uint8_t>(Div255(m * (255 - transparency)));
    const ColourRun run(k);
    const bool avx2 = UseAvx2();
    for (int32_t i = rows.begin; i < rows.end; ++i) {
        uint8_t* d = Row(dest->Bits, destStride, pos->Y + i) +
                     3 * (static_cast<std::ptrdiff_t>(pos->X) + cols.begin);
        const uint8_t* m =
            Row(mask->Bits, maskStride, i) + 3 * static_cast<std::ptrdiff_t>(cols.begin);
        if (fast) {
            BrushSpan(d, m, cols.end - cols.begin, run, alphaOf, transparency, avx2);
            continue;
        }
        for (int32_t j = cols.begin; j < cols.end; ++j, d += 3, m += 3)
            BrushPixel(d, k, transparency, m[0]);
    }
    return 999;
}

} // extern "C"
