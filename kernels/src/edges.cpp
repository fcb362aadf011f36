// The edge kernels: StampBrushMax (internal) and HighLightEdges.
#include "clip.h"
#include "colour.h"
#include "cpu.h"
#include "draw.h"
#include "pixel.h"
#include "rastrel.h"
#include "undo.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "spread_avx2.h"

namespace rastrel {
namespace {

// StampBrushMax, one pixel: brush weight g = 255 writes the colour; else a non-zero g greater
// than the pixel's byte 1 makes each byte g x (colour byte) / 255, truncated; else it is kept.
inline bool StampWrites(uint8_t d1, uint8_t g) {
    return g == 255 || (g != 0 && d1 < g);
}

// The bytes a stamp of weight g writes.
inline Triple StampColour(Triple k, uint8_t g) {
    if (g == 255) return k;
    return {static_cast<uint8_t>(Div255(g * k.b0)), static_cast<uint8_t>(Div255(g * k.b1)),
            static_cast<uint8_t>(Div255(g * k.b2))};
}

// A source pixel is on an edge when its byte 0 is non-zero and one of its four neighbours has
// byte 0 equal to 0. (k, i) is never on the image's outermost rows or columns.
inline bool IsEdge(const uint8_t* bits, std::ptrdiff_t stride, int32_t k, int32_t i) {
    const uint8_t* p = bits + stride * i + 3 * static_cast<std::ptrdiff_t>(k);
    if (p[0] == 0) return false;
    return p[3] == 0 || p[-3] == 0 || p[stride] == 0 || p[-stride] == 0;
}

#if defined(__SSE2__)
inline __m128i Load16(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Bit 3j set when pixel k + j (0 <= j < 16) of row i is an edge pixel, by the test of IsEdge.
// Reads pixels k - 1 .. k + 16 of row i and k .. k + 15 of rows i - 1 and i + 1.
inline uint64_t EdgeBits16(const uint8_t* bits, std::ptrdiff_t stride, int32_t k, int32_t i) {
    const uint8_t* p = bits + stride * i + 3 * static_cast<std::ptrdiff_t>(k);
    PrefetchAhead(p + stride); // the row above is the one not yet read
    const __m128i zero = _mm_setzero_si128();
    constexpr uint64_t kFirstBytes = 0x249249249249ull; // bits 0, 3, ..., 45: the byte 0s
    // Outside the shape (every byte 0 zero) nothing is an edge: the neighbours are not read.
    __m128i centreZero[3];
    uint64_t nonZero = 0;
    for (int b = 0; b < 3; ++b) {
        centreZero[b] = _mm_cmpeq_epi8(Load16(p + 16 * b), zero);
        nonZero |=
            static_cast<uint64_t>(static_cast<uint32_t>(~_mm_movemask_epi8(centreZero[b]) & 0xFFFF))
            << (16 * b);
    }
    if ((nonZero & kFirstBytes) == 0) return 0;
    uint64_t found = 0;
    for (int b = 0; b < 3; ++b) {
        const uint8_t* q = p + 16 * b;
        const __m128i zeroNear = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(Load16(q - 3), zero), _mm_cmpeq_epi8(Load16(q + 3), zero)),
            _mm_or_si128(_mm_cmpeq_epi8(Load16(q - stride), zero),
                         _mm_cmpeq_epi8(Load16(q + stride), zero)));
        const __m128i edge = _mm_andnot_si128(centreZero[b], zeroNear);
        found |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(edge))) << (16 * b);
    }
    return found & kFirstBytes; // only the byte 0 of each pixel counts
}
#endif

// One brush and colour, worked out once for many stamps: the weights (byte 0 of each brush
// pixel), each brush row's span of non-zero weights, and the bytes each weight writes. A zero
// weight never writes, so only the spans are visited.
class BrushStamp {
public:
    BrushStamp(const DibInfo& brush, int32_t colour)
        : width_(brush.Width), height_(brush.Height),
          weights_(static_cast<std::size_t>(brush.Width) * static_cast<std::size_t>(brush.Height)),
          first_(static_cast<std::size_t>(brush.Height)),
          end_(static_cast<std::size_t>(brush.Height)) {
        const Triple k = SplitColour(colour);
        for (int32_t g = 0; g < 256; ++g)
            written_[g] = StampColour(k, static_cast<uint8_t>(g));
        const std::ptrdiff_t stride = Stride(brush.Width);
        for (int32_t i = 0; i < height_; ++i) {
            const uint8_t* g = Row(brush.Bits, stride, i);
            uint8_t* w = &weights_[static_cast<std::size_t>(i) * static_cast<std::size_t>(width_)];
            int32_t first = width_, end = 0;
            for (int32_t j = 0; j < width_; ++j) {
                w[j] = g[3 * static_cast<std::ptrdiff_t>(j)];
                if (w[j] != 0) {
                    first = std::min(first, j);
                    end = j + 1;
                }
            }
            first_[static_cast<std::size_t>(i)] = first;
            end_[static_cast<std::size_t>(i)] = end;
        }
    }

    // The clipping of PastePicAlpha.
    void Stamp(const DibInfo& image, const DibPoint& position) const {
        const std::ptrdiff_t imageStride = Stride(image.Width);
        const ClipRange rows = Clip(position.Y, height_, image.Height);
        const ClipRange cols = Clip(position.X, width_, image.Width);
        for (int32_t i = rows.begin; i < rows.end; ++i) {
            const auto row = static_cast<std::size_t>(i);
            const int32_t begin = std::max(cols.begin, first_[row]);
            const int32_t end = std::min(cols.end, end_[row]);
            if (begin >= end) continue;
            uint8_t* d = Row(image.Bits, imageStride, position.Y + i) +
                         3 * (static_cast<std::ptrdiff_t>(position.X) + begin);
            const uint8_t* w = &weights_[row * static_cast<std::size_t>(width_)];
            for (int32_t j = begin; j < end; ++j, d += 3)
                if (StampWrites(d[1], w[j])) PutTriple(d, written_[w[j]]);
        }
    }

    // True when each weight writes a grey of itself (a white colour): on pixels that start
    // black a stamp then keeps per pixel the larger grey, and one byte per pixel tells it.
    bool WritesOwnGrey() const {
        for (int32_t g = 0; g < 256; ++g)
            if (written_[g].b0 != g || written_[g].b1 != g || written_[g].b2 != g) return false;
        return true;
    }

    // Stamp for a width x height plane of greys, one byte per pixel.
    void StampGrey(uint8_t* plane, int32_t width, int32_t height, const DibPoint& position) const {
        const ClipRange rows = Clip(position.Y, height_, height);
        const ClipRange cols = Clip(position.X, width_, width);
        for (int32_t i = rows.begin; i < rows.end; ++i) {
            const auto row = static_cast<std::size_t>(i);
            const int32_t begin = std::max(cols.begin, first_[row]);
            const int32_t end = std::min(cols.end, end_[row]);
            if (begin >= end) continue;
            uint8_t* p = plane + static_cast<std::ptrdiff_t>(position.Y + i) * width + position.X;
            const uint8_t* w = &weights_[row * static_cast<std::size_t>(width_)];
            for (int32_t j = begin; j < end; ++j)
                p[j] = std::max(p[j], w[j]);
        }
    }

private:
    int32_t width_, height_;
    std::vector<uint8_t> weights_;
    std::vector<int32_t> first_, end_; // per brush row; first >= end: all zero
    Triple written_[256];
};

// Calls stamp(position) for each edge pixel in row order; 1 right after the stamp that passes
// the limit, else 999.
// The source is tested 16 pixels at a time when no stamp can change it (`fixedSource`).
template <class StampAt>
int32_t StampEdges(const DibInfo& source, const DibInfo& dest, const DibInfo& brush,
                   bool fixedSource, StampAt stamp) {
    constexpr int kStampLimit = 20000;
    const std::ptrdiff_t stride = Stride(dest.Width); // the source has the destination's size
    const int32_t halfW = brush.Width / 2;
    const int32_t halfH = brush.Height / 2;
    int stamps = 0;
    for (int32_t i = 1; i < dest.Height - 1; ++i) {
        int32_t k = 1;
#if defined(__SSE2__)
        if (fixedSource)
            for (; k + 16 <= dest.Width - 1; k += 16)
                for (uint64_t edges = EdgeBits16(source.Bits, stride, k, i); edges != 0;
                     edges &= edges - 1) {
                    const int32_t at = k + __builtin_ctzll(edges) / 3;
                    stamp(DibPoint{at - halfW, i - halfH});
                    if (++stamps > kStampLimit) return 1;
                }
#else
        (void)fixedSource;
#endif
        for (; k < dest.Width - 1; ++k) {
            if (!IsEdge(source.Bits, stride, k, i)) continue;
            stamp(DibPoint{k - halfW, i - halfH});
            if (++stamps > kStampLimit) return 1;
        }
    }
    return 999;
}

// One stamp reading the brush as it writes: right also when the brush shares bytes with the
// image, where weights worked out beforehand could be stale.
void StampLive(const DibInfo& image, int32_t colour, const DibInfo& brush,
               const DibPoint& position) {
    const Triple k = SplitColour(colour);
    const std::ptrdiff_t imageStride = Stride(image.Width);
    const std::ptrdiff_t brushStride = Stride(brush.Width);
    const ClipRange rows = Clip(position.Y, brush.Height, image.Height);
    const ClipRange cols = Clip(position.X, brush.Width, image.Width);
    for (int32_t i = rows.begin; i < rows.end; ++i) {
        uint8_t* d = Row(image.Bits, imageStride, position.Y + i) +
                     3 * (static_cast<std::ptrdiff_t>(position.X) + cols.begin);
        const uint8_t* g =
            Row(brush.Bits, brushStride, i) + 3 * static_cast<std::ptrdiff_t>(cols.begin);
        for (int32_t j = cols.begin; j < cols.end; ++j, d += 3, g += 3) {
            const uint8_t w = g[0]; // read once: it may be a byte of the image
            if (StampWrites(d[1], w)) PutTriple(d, StampColour(k, w));
        }
    }
}

// Pixels 0 .. n - 1 of a row become the greys g of p: bytes (g, g, g). Each pixel is one 4-byte
// store whose last byte the next pixel's store replaces; the last pixel is written as 3 bytes.
void GreysToPixels(uint8_t* d, const uint8_t* p, int32_t n) {
    for (int32_t x = 0; x + 1 < n; ++x, d += 3) {
        const uint32_t g = p[x] * 0x01010101u;
        std::memcpy(d, &g, 4);
    }
    if (n > 0) d[0] = d[1] = d[2] = p[n - 1];
}

#if defined(RASTREL_X86)
// GreysToPixels for whole groups of 16 pixels, each written as exactly 48 bytes; returns the
// pixels done.
RASTREL_AVX2 int32_t GreysToPixelsAvx2(uint8_t* d, const uint8_t* p, int32_t n) {
    const __m128i s0 = _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
    const __m128i s1 = _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
    const __m128i s2 =
        _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
    int32_t x = 0;
    for (; x + 16 <= n; x += 16, d += 48) {
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(g, s0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), _mm_shuffle_epi8(g, s1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 32), _mm_shuffle_epi8(g, s2));
    }
    return x;
}
#else
int32_t GreysToPixelsAvx2(uint8_t*, const uint8_t*, int32_t) {
    return 0;
}
#endif

std::size_t ImageBytes(const DibInfo& image) {
    return static_cast<std::size_t>(Stride(image.Width)) * static_cast<std::size_t>(image.Height);
}

bool SharesBytes(const DibInfo& a, const DibInfo& b) {
    return Overlap(a.Bits, ImageBytes(a), b.Bits, ImageBytes(b));
}

} // namespace

// Stamps the brush into the image at the position, keeping per pixel the lighter of the two
// (with a white colour); the clipping of PastePicAlpha. Status 999.
int32_t StampBrushMax(const DibInfo& image, int32_t colour, const DibInfo& brush,
                      const DibPoint& position, int32_t saveUndo) {
    if (saveUndo != 0) SaveUndo(image, brush, position);
    if (IsEmptyImage(image) || IsEmptyImage(brush)) return 999;
    if (SharesBytes(image, brush))
        StampLive(image, colour, brush, position);
    else
        BrushStamp(brush, colour).Stamp(image, position);
    return 999;
}

} // namespace rastrel

using namespace rastrel;

extern "C" int32_t HighLightEdges(const DibInfo* source, const DibInfo* dest,
                                  const DibInfo* brush) {
    // The destination turns black and the edges are counted even when the brush paints nothing.
    if (IsEmptyImage(*dest)) return 999;
    // StampBrushMax's own test: an empty brush paints nothing.
    if (IsEmptyImage(*brush)) {
        FillColour(*dest, 0);
        return StampEdges(*source, *dest, *brush, true, [](const DibPoint&) {});
    }
    // A source or brush sharing the destination's bytes turns black with it before any reading.
    // The source is read at the destination's size.
    const std::size_t destBytes = ImageBytes(*dest);
    if (Overlap(source->Bits, destBytes, dest->Bits, destBytes) || SharesBytes(*dest, *brush)) {
        FillColour(*dest, 0);
        return StampEdges(*source, *dest, *brush, false,
                          [&](const DibPoint& at) { StampLive(*dest, 0xFFFFFF, *brush, at); });
    }
    const BrushStamp stamp(*brush, 0xFFFFFF);
    const int32_t w = dest->Width, h = dest->Height;
    // calloc: a large block comes as fresh zero pages, with no pass to clear it.
    std::unique_ptr<uint8_t, void (*)(void*)> plane(nullptr, std::free);
    if (stamp.WritesOwnGrey())
        plane.reset(static_cast<uint8_t*>(
            std::calloc(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 1)));
    if (!plane) {
        FillColour(*dest, 0);
        return StampEdges(*source, *dest, *brush, true,
                          [&](const DibPoint& at) { stamp.Stamp(*dest, at); });
    }
    const int32_t status = StampEdges(*source, *dest, *brush, true, [&](const DibPoint& at) {
        stamp.StampGrey(plane.get(), w, h, at);
    });
    // Every pixel from its grey (black where nothing stamped); the padding stays.
    const std::ptrdiff_t stride = Stride(w);
    const bool avx2 = UseAvx2();
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* d = Row(dest->Bits, stride, y);
        const uint8_t* p = plane.get() + static_cast<std::ptrdiff_t>(y) * w;
        const int32_t done = avx2 ? GreysToPixelsAvx2(d, p, w) : 0;
        GreysToPixels(d + 3 * static_cast<std::ptrdiff_t>(done), p + done, w - done);
    }
    return status;
}
